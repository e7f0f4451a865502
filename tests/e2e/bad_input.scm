; Bad calls in real GIMP: settings out of every range from Script-Fu and from
; planted stored blocks, wrong parameter counts through the test caller,
; paths far out or huge, and images of every kind. Each ends in a clear
; refusal or a sound result, GIMP goes on answering, and no plug-in crashes
; (gimp-run fails the run on "crashed").
;
; GIMP refuses FLOAT arguments that are not finite before a plug-in sees
; them; only the stored block can carry them to the plug-in. The stored block
; lives for the whole GIMP run: the last test of the block table plants a
; sane one again.

; The defaults, with the fields of CHANGES ((index bytes) ...) replaced.
(define (block-with changes)
  (let ((fields (vector d10 d2 d4 d05 i0 i0 i0 d10 i1)))
    (for-each (lambda (c) (vector-set! fields (car c) (cadr c))) changes)
    (apply block (vector->list fields))))

(define nan (sqrt -1.0))
(define inf (exp 1000.0))
(define black '(0 0 0))

; A white image with a horizontal path through its middle, black foreground.
(define (line-image w h)
  (let* ((il (wl-image w h)) (img (car il)))
    (gimp-context-set-foreground black)
    (wl-path img (list (list 10 (/ h 2)) (list (- w 10) (/ h 2))) #f)
    il))

; Whether every pixel of LAYER is still white.
(define (untouched? layer)
  (let ((h (gimp-drawable-histogram layer HISTOGRAM-VALUE 0.0 1.0)))
    (and (= 255 (car h)) (= 0 (cadr h)))))

(define (caller img layer count mode settings)
  (plug-in-wedgeline-test-call RUN-NONINTERACTIVE img layer count mode
                               (vector-length settings) settings))
(define defaults #(10 2 4 0.5 0 0 0 10 1))

; What a call gave: refused (naming the parameter) or ok, as a short text
; for the messages.
(define (refused? r name)
  (and (eq? 'error (car r)) (wl-contains? (cadr r) "invalid input arguments")
       (wl-contains? (cadr r) name)))

; Checks the outcome of R on LAYER: (refused "name"), paints (the middle of
; the path is black) or nothing (the image is untouched).
(define (check-outcome what r layer expected)
  (let ((ok (cond ((eq? (car expected) 'refused)
                   (and (refused? r (cadr expected)) (untouched? layer)))
                  ((eq? (car expected) 'paints)
                   (and (eq? 'ok (car r)) (equal? black (wl-pixel layer 100 50))))
                  (else (and (eq? 'ok (car r)) (untouched? layer))))))
    (wl-check ok (string-append what ": expected " (wl->string expected)
                                ", got " (wl->string r)))))

(wl-test "settings from Script-Fu: refused or stroked soundly"
  (lambda ()
    (for-each
      (lambda (case)
        (let* ((il (line-image 200 100)) (img (car il)) (layer (cadr il))
               (r (wl-try (lambda () (apply wl-stroke img layer (cadr case))))))
          (check-outcome (car case) r layer (caddr case))))
      (list
        (list "tolerance 0"      '(10 2 4 0 0 0 0 10 1)      '(refused "\"tolerance\""))
        (list "tolerance -1"     '(10 2 4 -1 0 0 0 10 1)     '(refused "\"tolerance\""))
        (list "tolerance 1e-300" '(10 2 4 1e-300 0 0 0 10 1) '(paints))
        (list "width -5"         '(-5 -5 4 0.5 0 0 0 10 1)   '(paints))
        (list "width 0"          '(0 0 4 0.5 0 0 0 10 1)     '(nothing))
        ; Half a width of 5e299 either side: the whole image.
        (list "width 1e300"      '(1e300 1e300 4 0.5 0 0 0 10 1) '(paints))
        (list "exponent -1"      '(10 2 -1 0.5 0 0 0 10 1)   '(refused "\"exponent\""))
        (list "exponent 0"       '(10 2 0 0.5 0 0 0 10 1)    '(paints))
        (list "miter limit -1"   '(10 2 4 0.5 0 0 0 -1 1)    '(paints))
        (list "miter limit 0"    '(10 2 4 0.5 0 0 0 0 1)     '(paints))
        (list "cap -1 join -1"   '(10 2 4 0.5 0 -1 -1 10 1)  '(paints))
        (list "cap 5 join 5"     '(10 2 4 0.5 0 5 5 10 1)    '(paints))
        (list "cap, join 2^31-1" '(10 2 4 0.5 0 2147483647 2147483647 10 1) '(paints))
        ; Any fill but 0 is the pattern, white here on white.
        (list "fill -1"          '(10 2 4 0.5 -1 0 0 10 1)   '(nothing))
        (list "fill 2^31-1"      '(10 2 4 0.5 2147483647 0 0 10 1) '(nothing))))
    ; Not finite: GIMP itself refuses, before the plug-in runs.
    (for-each
      (lambda (case)
        (let* ((il (line-image 200 100)) (img (car il)) (layer (cadr il))
               (r (wl-try (lambda () (apply wl-stroke img layer (cadr case))))))
          (wl-check (and (eq? 'error (car r)) (untouched? layer))
                    (string-append (car case) ": " (wl->string r)))))
      (list (list "tolerance NaN" (list 10 2 4 nan 0 0 0 10 1))
            (list "width NaN"     (list nan 2 4 0.5 0 0 0 10 1))
            (list "width inf"     (list 10 inf 4 0.5 0 0 0 10 1))
            (list "exponent NaN"  (list 10 2 nan 0.5 0 0 0 10 1))
            (list "miter NaN"     (list 10 2 4 0.5 0 0 0 nan 1))))))

(wl-test "parameter counts and run modes through the test caller"
  (lambda ()
    (let* ((il (line-image 200 100)) (img (car il)) (layer (cadr il)))
      (for-each
        (lambda (case)
          (let ((got (caller img layer (car case) (cadr case) defaults)))
            (wl-check (and (= 1 (car got)) (wl-contains? (cadr got) (caddr case)))
                      (string-append (number->string (car case)) " parameters, mode "
                                     (number->string (cadr case)) ": " (wl->string got)))))
        ; (A negative count is not tried: GIMP itself dies on it.)
        (list (list 0   RUN-NONINTERACTIVE  "at least")
              (list 1   RUN-WITH-LAST-VALS  "at least")
              (list 2   RUN-INTERACTIVE     "at least")
              (list 3   RUN-NONINTERACTIVE  "exactly 12")
              (list 11  RUN-NONINTERACTIVE  "exactly 12")
              (list 13  RUN-NONINTERACTIVE  "exactly 12")
              (list 100 RUN-NONINTERACTIVE  "exactly 12")))
      (wl-check (untouched? layer) "refused calls paint nothing")
      ; A setting that is not finite never reaches the plug-in.
      (let ((got (caller img layer 12 RUN-NONINTERACTIVE (vector 10 2 4 nan 0 0 0 10 1))))
        (wl-check (not (= 3 (car got))) (string-append "NaN tolerance: " (wl->string got))))
      (wl-check (untouched? layer) "nor does a call GIMP refused")
      ; Last values need only the first three; a run mode the plug-in does not
      ; know strokes with the settings it holds, the defaults.
      (for-each
        (lambda (case)
          (let* ((il (line-image 200 100)) (img (car il)) (layer (cadr il))
                 (got (caller img layer (car case) (cadr case) #())))
            (wl-check (and (= 3 (car got)) (equal? black (wl-pixel layer 100 50)))
                      (string-append (number->string (car case)) " parameters, mode "
                                     (number->string (cadr case)) ": " (wl->string got)))))
        (list (list 3 RUN-WITH-LAST-VALS) (list 12 RUN-WITH-LAST-VALS) (list 12 7))))))

(wl-test "planted stored blocks: refused or stroked soundly"
  (lambda ()
    (for-each
      (lambda (case)
        (gimp-procedural-db-set-data "plug-in-wedgeline" 64 (block-with (cadr case)))
        (let* ((il (line-image 200 100)) (img (car il)) (layer (cadr il))
               (r (wl-try (lambda () (plug-in-wedgeline RUN-WITH-LAST-VALS img layer
                                                        0 0 0 0 0 0 0 0 0)))))
          (check-outcome (car case) r layer (caddr case))))
      (list
        (list "tolerance NaN"     (list (list 3 dnan))     '(refused "\"tolerance\""))
        (list "tolerance inf"     (list (list 3 dinf))     '(refused "\"tolerance\""))
        (list "tolerance 0"       (list (list 3 d0))       '(refused "\"tolerance\""))
        (list "tolerance -1"      (list (list 3 dm1))      '(refused "\"tolerance\""))
        (list "tolerance 1e-300"  (list (list 3 d1em300))  '(paints))
        (list "start width NaN"   (list (list 0 dnan))     '(refused "\"width_start\""))
        (list "start width inf"   (list (list 0 dinf))     '(refused "\"width_start\""))
        (list "end width -inf"    (list (list 1 dneginf))  '(refused "\"width_end\""))
        (list "widths 1e300"      (list (list 0 d1e300) (list 1 d1e300)) '(paints))
        (list "exponent NaN"      (list (list 2 dnan))     '(refused "\"exponent\""))
        (list "exponent inf"      (list (list 2 dinf))     '(refused "\"exponent\""))
        (list "exponent -1"       (list (list 2 dm1))      '(refused "\"exponent\""))
        (list "miter limit NaN"   (list (list 7 dnan))     '(refused "\"miter_limit\""))
        (list "miter limit inf"   (list (list 7 dinf))     '(refused "\"miter_limit\""))
        (list "miter limit -1"    (list (list 7 dm1))      '(paints))
        (list "cap, join -1"      (list (list 5 im1) (list 6 im1)) '(paints))
        (list "cap, join 5"       (list (list 5 i5) (list 6 i5))   '(paints))
        (list "cap, join 2^31-1"  (list (list 5 imax) (list 6 imax)) '(paints))
        (list "fill -1"           (list (list 4 im1))      '(nothing))))
    (gimp-procedural-db-set-data "plug-in-wedgeline" 64 (block-with '()))))

(wl-test "paths and images"
  (lambda ()
    ; Each case: a name, a set-up that makes an image and gives (image
    ; drawable), and the outcome: paints (the middle of the image changes),
    ; nothing (the drawable stays as it was), or (error "message") and
    ; nothing.
    (define (image-with-path w h anchors)
      (let* ((il (wl-image w h)) (img (car il)))
        (gimp-context-set-foreground black)
        (wl-path img anchors #f)
        il))
    ; COUNT anchors scribbled all over a 100 x 100 image, every one a turn
    ; that the simplification keeps: a polygon each. Added one at a time:
    ; Script-Fu has no room for a vector of them all (nor can it take them
    ; back).
    (define (scribble-image count)
      (let* ((il (wl-image 100 100)) (img (car il))
             (vectors (car (gimp-vectors-new img "scribble")))
             (at (lambda (k) (list (+ 10 (modulo (* k 37) 80)) (+ 10 (modulo (* k 53) 79)))))
             (stroke (car (apply gimp-vectors-bezier-stroke-new-moveto vectors (at 0)))))
        (do ((k 1 (+ k 1))) ((= k count))
          (apply gimp-vectors-bezier-stroke-lineto vectors stroke (at k)))
        (gimp-image-insert-vectors img vectors 0 0)
        (gimp-image-set-active-vectors img vectors)
        (gimp-context-set-foreground black)
        il))
    (define (middle img drawable)
      (wl-pixel drawable (/ (car (gimp-image-width img)) 2) (/ (car (gimp-image-height img)) 2)))
    (define (histogram drawable) (gimp-drawable-histogram drawable HISTOGRAM-VALUE 0.0 1.0))
    (for-each
      (lambda (case)
        (let* ((set-up ((cadr case))) (img (car set-up)) (drawable (cadr set-up))
               (expected (caddr case))
               (middle-before (middle img drawable))
               (histogram-before (histogram drawable))
               (r (wl-try (lambda () (wl-stroke img drawable 10 10 1 0.5 0 0 0 10 1))))
               (unchanged (and (equal? middle-before (middle img drawable))
                               (equal? histogram-before (histogram drawable))))
               (ok (cond ((eq? expected 'paints)
                          (and (eq? 'ok (car r)) (not (equal? middle-before (middle img drawable)))))
                         ((eq? expected 'nothing) (and (eq? 'ok (car r)) unchanged))
                         (else (and (eq? 'error (car r)) (wl-contains? (cadr r) (cadr expected))
                                    unchanged)))))
          (wl-check ok (string-append (car case) ": " (wl->string r)))))
      (list
        (list "through 1e7 either side"
              (lambda () (image-with-path 200 100 '((-1e7 50) (1e7 50)))) 'paints)
        (list "all at 1e7"
              (lambda () (image-with-path 200 100 '((1e7 1e7) (1.0001e7 1e7)))) 'nothing)
        ; Stored in single precision, 1e300 becomes infinite: nothing to draw.
        (list "at 1e300"
              (lambda () (image-with-path 200 100 '((-1e300 50) (1e300 50)))) 'nothing)
        (list "one anchor"
              (lambda () (image-with-path 200 100 '((100 50)))) 'nothing)
        (list "clipped away by the user's selection"
              (lambda () (let ((s (image-with-path 200 100 '((10 50) (190 50)))))
                           (gimp-image-select-rectangle (car s) CHANNEL-OP-REPLACE 0 0 200 20)
                           s))
              'nothing)
        (list "20 000 anchors"
              (lambda () (scribble-image 20000)) 'paints)
        (list "no active path"
              (lambda () (wl-image 200 100))
              '(error "The image has no active path to stroke."))
        (list "greyscale image"
              (lambda () (let ((s (image-with-path 200 100 '((10 50) (190 50)))))
                           (gimp-image-convert-grayscale (car s))
                           s))
              'paints)
        (list "indexed image"
              (lambda () (let ((s (image-with-path 200 100 '((10 50) (190 50)))))
                           (gimp-image-convert-indexed (car s) CONVERT-DITHER-NONE
                                                       CONVERT-PALETTE-MONO 2 FALSE FALSE "")
                           s))
              'paints)))))

(wl-test "a floating selection"
  (lambda ()
    ; Stroking the floating selection paints into it; stroking the layer
    ; beneath paints the layer. The floating selection stays afloat.
    (let* ((il (line-image 200 100)) (img (car il)) (layer (cadr il)))
      (gimp-image-select-rectangle img CHANNEL-OP-REPLACE 80 30 40 40)
      (let* ((floating (car (gimp-selection-float layer 0 0)))
             (r (wl-try (lambda () (wl-stroke img floating 10 10 1 0.5 0 0 0 10 1)))))
        (wl-check-equal 'ok (car r) "stroking the floating selection")
        (wl-check-equal '(0 0 0 255) (wl-pixel floating 20 20) "painted into the floating selection")
        (wl-check (untouched? layer) "the layer beneath untouched")
        (let ((r2 (wl-try (lambda () (wl-stroke img layer 10 10 1 0.5 0 0 0 10 1)))))
          (wl-check-equal 'ok (car r2) "stroking the layer beneath")
          (wl-check-equal black (wl-pixel layer 30 50) "painted on the layer")
          (wl-check-equal floating (car (gimp-image-get-floating-sel img)) "still afloat"))))))
