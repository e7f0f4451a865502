; Bad calls in real GIMP 3, as far as GIMP's own checks let them through:
; settings at the ends of their ranges, kept last values that are broken,
; paths far out or huge, and images of every kind. Each ends in a clear
; refusal or a sound result, GIMP goes on answering, and no plug-in crashes
; (gimp3-run fails the run on a crash). Settings out of range and not
; finite never reach the plug-in (frame.scm).

(define black '(0 0 0))

; A white 200 x 100 image with a horizontal path through its middle, black
; foreground.
(define (line-image)
  (let* ((il (wl-image 200 100)) (img (car il)))
    (gimp-context-set-foreground black)
    (wl-path img '((10 50) (190 50)) #f)
    il))

(define (histogram drawable) (gimp-drawable-histogram drawable HISTOGRAM-VALUE 0.0 1.0))

(define (middle img drawable)
  (wl-pixel drawable (/ (car (gimp-image-get-width img)) 2)
            (/ (car (gimp-image-get-height img)) 2)))

; Runs THUNK on the image and drawable of SET-UP and checks the outcome:
; paints (the middle of the image changes), nothing (the drawable stays as
; it was) or (error "message") and nothing.
(define (check-outcome what set-up thunk expected)
  (let* ((img (car set-up)) (drawable (cadr set-up))
         (middle-before (middle img drawable))
         (histogram-before (histogram drawable))
         (r (wl-try (lambda () (thunk img drawable))))
         (unchanged (and (equal? middle-before (middle img drawable))
                         (equal? histogram-before (histogram drawable))))
         (ok (cond ((eq? expected 'paints)
                    (and (eq? 'ok (car r)) (not (equal? middle-before (middle img drawable)))))
                   ((eq? expected 'nothing) (and (eq? 'ok (car r)) unchanged))
                   (else (and (eq? 'error (car r)) (wl-contains? (cadr r) (cadr expected))
                              unchanged)))))
    (wl-check ok (string-append what ": expected " (wl->string expected)
                                ", got " (wl->string r)))))

(wl-test "settings at the ends of their ranges"
  (lambda ()
    (for-each
      (lambda (case)
        (check-outcome (car case) (line-image)
                       (lambda (img layer) (apply wl-stroke img layer (cadr case)))
                       (caddr case)))
      (list
        (list "widths 0"         '(0.0 0.0 4.0 0.5 "color" "butt" "miter" 10.0 1) 'nothing)
        (list "widths 200"       '(200.0 200.0 4.0 0.5 "color" "round" "round" 10.0 1) 'paints)
        (list "tolerance 0.05"   '(10.0 2.0 4.0 0.05 "color" "round" "round" 10.0 1) 'paints)
        (list "tolerance 5"      '(10.0 2.0 4.0 5.0 "color" "round" "round" 10.0 1) 'paints)
        (list "exponent 0.1"     '(10.0 2.0 0.1 0.5 "color" "butt" "miter" 10.0 1) 'paints)
        (list "exponent 20"      '(10.0 2.0 20.0 0.5 "color" "butt" "miter" 10.0 1) 'paints)
        (list "miter limit 0"    '(10.0 2.0 4.0 0.5 "color" "butt" "miter" 0.0 1) 'paints)
        ; The only pattern of a GIMP without data is white, on white here.
        (list "pattern"          '(10.0 2.0 4.0 0.5 "pattern" "butt" "miter" 10.0 1) 'nothing)))))

(wl-test "broken kept last values: GIMP takes none of them, the defaults run"
  (lambda ()
    (define (plant text)
      (let ((p (open-output-file (string-append wl-profile-dir
                                                "/plug-in-settings/GimpProcedureConfigRun-plug-in-wedgeline.last"))))
        (display text p) (newline p) (close-output-port p)))
    (define (last-values img layer)
      (plug-in-wedgeline #:run-mode RUN-WITH-LAST-VALS #:image img #:drawables (vector layer)))
    (let* ((il (line-image)) (img (car il)) (layer (cadr il)))
      (last-values img layer)
      (let ((defaults (histogram layer)))
        (for-each
          (lambda (case)
            (plant (cadr case))
            (let* ((il (line-image)) (img (car il)) (layer (cadr il))
                   (r (wl-try (lambda () (last-values img layer)))))
              (wl-check (and (eq? 'ok (car r)) (equal? defaults (histogram layer)))
                        (string-append (car case) ": " (wl->string r)))))
          (list (list "tolerance not a number" "(tolerance nan)")
                (list "width infinite"         "(width-start inf)")
                (list "width 1e300"            "(width-start 1e300)")
                (list "tolerance 1e-300"       "(tolerance 1e-300)")
                (list "a cap of no choice"     "(cap \"bogus\")")
                (list "a join as a number"     "(join 7)")
                (list "antialiasing unclear"   "(antialiased maybe)")
                (list "not settings at all"    "))) (width-start")
                (list "an empty file"          "")))))))

(wl-test "paths and images"
  (lambda ()
    (define (image-with-path w h anchors)
      (let* ((il (wl-image w h)) (img (car il)))
        (gimp-context-set-foreground black)
        (wl-path img anchors #f)
        il))
    ; COUNT anchors scribbled all over a 100 x 100 image, every one a turn
    ; that the simplification keeps: a polygon each. Added one at a time:
    ; Script-Fu has no room for a vector of them all.
    (define (scribble-image count)
      (let* ((il (wl-image 100 100)) (img (car il))
             (path (car (gimp-path-new img "scribble")))
             (at (lambda (k) (list (+ 10 (modulo (* k 37) 80)) (+ 10 (modulo (* k 53) 79)))))
             (stroke (car (apply gimp-path-bezier-stroke-new-moveto path (at 0)))))
        (do ((k 1 (+ k 1))) ((= k count))
          (apply gimp-path-bezier-stroke-lineto path stroke (at k)))
        (gimp-image-insert-path img path 0 0)
        (gimp-image-set-selected-paths img (vector path))
        (gimp-context-set-foreground black)
        il))
    (define (stroke img drawable)
      (wl-stroke img drawable 10.0 10.0 1.0 0.5 "color" "butt" "miter" 10.0 TRUE))
    (for-each
      (lambda (case)
        (check-outcome (car case) ((cadr case)) stroke (caddr case)))
      (list
        (list "through 1e7 either side"
              (lambda () (image-with-path 200 100 '((-1e7 50) (1e7 50)))) 'paints)
        (list "all at 1e7"
              (lambda () (image-with-path 200 100 '((1e7 1e7) (1.0001e7 1e7)))) 'nothing)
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
        (list "no selected path"
              (lambda () (wl-image 200 100))
              '(error "no selected path to stroke"))
        (list "undo disabled by the script"
              (lambda () (let ((s (image-with-path 200 100 '((10 50) (190 50)))))
                           (gimp-image-undo-disable (car s))
                           s))
              'paints)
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
    (let* ((il (line-image)) (img (car il)) (layer (cadr il)))
      (gimp-image-select-rectangle img CHANNEL-OP-REPLACE 80 30 40 40)
      (gimp-edit-copy (vector layer))
      (let* ((floating (vector-ref (car (gimp-edit-paste layer FALSE)) 0))
             (r (wl-try (lambda () (wl-stroke img floating 10.0 10.0 1.0 0.5 "color" "butt"
                                              "miter" 10.0 TRUE)))))
        (wl-check-equal 'ok (car r) "stroking the floating selection")
        (wl-check-equal '(0 0 0 255) (wl-pixel floating 20 20) "painted into the floating selection")
        (wl-check-equal '(255 255 255) (wl-pixel layer 30 50) "the layer beneath untouched")
        (let ((r2 (wl-try (lambda () (wl-stroke img layer 10.0 10.0 1.0 0.5 "color" "butt"
                                                "miter" 10.0 TRUE)))))
          (wl-check-equal 'ok (car r2) "stroking the layer beneath")
          (wl-check-equal black (wl-pixel layer 30 50) "painted on the layer")
          (wl-check-equal floating (car (gimp-image-get-floating-sel img)) "still afloat"))))))
