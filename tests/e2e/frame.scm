; The plug-in's frame in real GIMP: registration, settings by run mode, the
; stored block, refusals, the user's selection and paths that draw nothing.
;
; GIMP keeps the stored block for the whole GIMP run, so the order of the
; tests below matters: nothing is stored until "last values: planted block".

; A 200 x 100 white image with a horizontal path from (20, 50) to (180, 50).
(define (line-image)
  (let* ((il (wl-image 200 100)) (img (car il)) (layer (cadr il)))
    (gimp-context-set-foreground '(0 0 0))
    (wl-path img '((20 50) (180 50)) #f)
    il))

; The layer of a fresh line image after a last-values run on it.
(define (last-values-layer)
  (let* ((il (line-image)) (img (car il)) (layer (cadr il)))
    (plug-in-wedgeline RUN-WITH-LAST-VALS img layer 0 0 0 0 0 0 0 0 0)
    layer))

(define black '(0 0 0))
(define white '(255 255 255))

; Painted 12 pixels off the centre line: only a line 30 wide reaches there.
(define (wide? layer) (equal? black (wl-pixel layer 100 62)))
; Painted 3 pixels off, near the start: the default start width 10 does.
(define (default-start? layer)
  (and (equal? black (wl-pixel layer 30 53)) (equal? white (wl-pixel layer 30 58))))

(define (caller img layer count mode settings)
  (plug-in-wedgeline-test-call RUN-NONINTERACTIVE img layer count mode
                               (vector-length settings) settings))
(define defaults #(10 2 4 0.5 0 0 0 10 1))

(wl-test "registration"
  (lambda ()
    (let ((info (gimp-procedural-db-proc-info "plug-in-wedgeline"))
          (query (gimp-plugins-query "wedgeline")))
      (wl-check-equal '("Wedgeline" "Stroke a path with a taper") (list (car info) (cadr info)) "blurb and help")
      (wl-check-equal (list-ref info 2) (list-ref info 3) "author is the rights holder")
      (wl-check-equal (list PLUGIN 12 0) (list-tail info 5) "type and counts")
      (wl-check-equal
        '((0 "run-mode" "Interactive, non-interactive")
          (13 "image" "Input image")
          (16 "drawable" "Input drawable")
          (3 "width-start" "Start width")
          (3 "width-end" "End width")
          (3 "exponent" "Exponent")
          (3 "tolerance" "Tolerance")
          (0 "fill" "Fill type")
          (0 "cap" "Cap options")
          (0 "join" "Join options")
          (3 "miter-limit" "Miter limit")
          (0 "antialiased" "Antialiased"))
        (let loop ((i 11) (acc '()))
          (if (< i 0) acc
              (loop (- i 1) (cons (gimp-procedural-db-proc-arg "plug-in-wedgeline" i) acc))))
        "parameters")
      (wl-check-equal 1 (car query) "one procedure")
      (wl-check-equal (quote ("<Image>/Edit/Stroke/Wedgeline...")) (cadr query) "menu entry")
      (wl-check-equal (quote ("*")) (list-ref query 7) "image types"))))

(wl-test "non-interactive: strokes with the values passed, stores nothing"
  (lambda ()
    (let* ((il (line-image)) (img (car il)) (layer (cadr il)))
      (wl-stroke img layer 30 30 1 0.5 0 0 0 10 1)
      (wl-check (wide? layer) "a 30 pixel line reaches 12 pixels off the centre")
      (wl-check-equal #f (wl-stored-block) "stored block after a non-interactive run"))
    (let* ((il (line-image)) (img (car il)) (layer (cadr il)))
      (wl-stroke img layer 10 10 1 0.5 0 0 0 10 1)
      (wl-check (not (wide? layer)) "a 10 pixel line stays within 5 pixels"))))

(wl-test "last values: nothing stored strokes with the defaults"
  (lambda ()
    (let ((layer (last-values-layer)))
      (wl-check (default-start? layer) "default start width")
      (wl-check (not (wide? layer)) "no wide line"))))

(wl-test "last values: planted block"
  (lambda ()
    (gimp-procedural-db-set-data "plug-in-wedgeline" 64 (block d30 d30 d1 d05 i0 i0 i0 d10 i1))
    (wl-check (wide? (last-values-layer)) "planted widths of 30")
    (wl-check-equal 64 (length (wl-stored-block)) "the block stays as planted")
    (let* ((il (line-image)) (img (car il)) (layer (cadr il)))
      (wl-stroke img layer 10 2 4 0.5 0 0 0 10 1)
      (wl-check (not (wide? layer)) "non-interactive runs ignore the stored block"))))

(wl-test "last values: a block of another size is not read"
  (lambda ()
    (gimp-procedural-db-set-data "plug-in-wedgeline" 16 (list->vector (append d30 d30)))
    (let ((layer (last-values-layer)))
      (wl-check (default-start? layer) "defaults in force")
      (wl-check (not (wide? layer)) "the short block's widths are not used"))))

(wl-test "refusals name the parameter and leave the image alone"
  (lambda ()
    (let* ((il (line-image)) (img (car il)) (layer (cadr il)))
      (for-each
        (lambda (case)
          (let ((r (wl-try (lambda () (apply wl-stroke img layer (cadr case))))))
            (wl-check (and (eq? 'error (car r))
                           (wl-contains? (cadr r) "invalid input arguments")
                           (wl-contains? (cadr r) (car case)))
                      (string-append "refusal for " (car case) ": " (wl->string r)))))
        '(("\"tolerance\"" (10 2 4 0 0 0 0 10 1))
          ("\"tolerance\"" (10 2 4 -1 0 0 0 10 1))
          ("\"exponent\"" (10 2 -1 0.5 0 0 0 10 1))))
      ; A NaN can only arrive through the stored block.
      (gimp-procedural-db-set-data "plug-in-wedgeline" 64 (block d10 d2 d4 dnan i0 i0 i0 d10 i1))
      (let ((r (wl-try (lambda () (plug-in-wedgeline RUN-WITH-LAST-VALS img layer 0 0 0 0 0 0 0 0 0)))))
        (wl-check (and (eq? 'error (car r)) (wl-contains? (cadr r) "\"tolerance\""))
                  (string-append "NaN tolerance in the stored block: " (wl->string r))))
      (gimp-procedural-db-set-data "plug-in-wedgeline" 64 (block d10 d2 d4 d05 i0 i0 i0 d10 i1))
      (wl-check-equal white (wl-pixel layer 100 50) "centre of the path untouched")
      (wl-check-equal 0 (car (gimp-image-get-channels img)) "no channel added"))))

(wl-test "parameter counts"
  (lambda ()
    (let* ((il (line-image)) (img (car il)) (layer (cadr il)))
      (for-each
        (lambda (case)
          (wl-check-equal (cadr case)
                          (car (caller img layer (car case) RUN-NONINTERACTIVE defaults))
                          (string-append (number->string (car case)) " parameters")))
        (list (list 11 1) (list 13 1) (list 2 1) (list 0 1)))
      (wl-check-equal white (wl-pixel layer 30 50) "nothing drawn by refused calls")
      ; Last-values and interactive runs need only the first three.
      (wl-check-equal 3 (car (caller img layer 3 RUN-WITH-LAST-VALS #())) "3 parameters, last values")
      (wl-check-equal 3 (car (caller img layer 12 RUN-NONINTERACTIVE defaults)) "12 parameters")
      (wl-check-equal black (wl-pixel layer 30 50) "the 12-parameter call strokes"))))

(wl-test "out-of-range values are accepted"
  (lambda ()
    ; The only pattern in a headless GIMP is plain white: start from black.
    (let* ((il (line-image)) (img (car il)) (layer (cadr il)))
      (gimp-context-set-background '(0 0 0))
      (gimp-drawable-fill layer FILL-BACKGROUND)
      (wl-stroke img layer 10 -4 1 0.5 7 9 5 -1 3)
      (wl-check-equal white (wl-pixel layer 30 50) "a fill of 7 paints the pattern"))))

(wl-test "no active path"
  (lambda ()
    (let* ((il (wl-image 50 50)) (img (car il)) (layer (cadr il)))
      (let ((r (wl-try (lambda () (wl-stroke img layer 10 2 4 0.5 0 0 0 10 1)))))
        (wl-check (and (eq? 'error (car r))
                       (wl-contains? (cadr r) "The image has no active path to stroke."))
                  (string-append "no path: " (wl->string r))))
      (wl-check-equal 0 (car (caller img layer 12 RUN-NONINTERACTIVE defaults)) "execution error status")
      (wl-check-equal "The image has no active path to stroke."
                      (cadr (caller img layer 12 RUN-NONINTERACTIVE defaults)) "its message"))))

(wl-test "the user's selection clips and comes back"
  (lambda ()
    (let* ((il (line-image)) (img (car il)) (layer (cadr il)))
      (gimp-image-select-rectangle img CHANNEL-OP-REPLACE 0 0 100 100)
      (wl-stroke img layer 10 10 1 0.5 0 0 0 10 1)
      (wl-check-equal black (wl-pixel layer 60 50) "inside the selection")
      (wl-check-equal white (wl-pixel layer 140 50) "outside the selection")
      (wl-check-equal '(1 0 0 100 100) (gimp-selection-bounds img) "selection restored")
      (wl-check-equal 1 (car (gimp-image-get-channels img)) "the saved selection is kept as a channel")
      (wl-check-equal layer (car (gimp-image-get-active-drawable img)) "the layer is still the active drawable"))
    (let* ((il (line-image)) (img (car il)) (layer (cadr il)))
      (wl-stroke img layer 10 10 1 0.5 0 0 0 10 1)
      (wl-check-equal black (wl-pixel layer 140 50) "no selection: painted")
      (wl-check-equal 1 (car (gimp-selection-is-empty img)) "no selection afterwards")
      (wl-check-equal 0 (car (gimp-image-get-channels img)) "no channel without a selection"))))

(wl-test "a path that draws nothing leaves the image alone"
  (lambda ()
    (let* ((il (wl-image 100 100)) (img (car il)) (layer (cadr il)))
      (gimp-context-set-foreground '(0 0 0))
      (gimp-image-select-rectangle img CHANNEL-OP-REPLACE 10 10 50 50)
      (wl-path img '((30 30)) #f)
      (wl-stroke img layer 10 2 4 0.5 0 0 0 10 1)
      (wl-check-equal white (wl-pixel layer 30 30) "one anchor: nothing painted")
      (wl-check-equal '(1 10 10 60 60) (gimp-selection-bounds img) "selection as it was")
      (let ((empty (car (gimp-vectors-new img "empty"))))
        (gimp-image-insert-vectors img empty 0 0)
        (gimp-image-set-active-vectors img empty)
        (wl-stroke img layer 10 2 4 0.5 0 0 0 10 1))
      (wl-check-equal white (wl-pixel layer 30 30) "no strokes: nothing painted")
      (wl-check-equal '(1 10 10 60 60) (gimp-selection-bounds img) "selection still as it was"))))
