; The taper shape in GIMP 3: the named argument "taper-shape", a choice that
; defaults to "toward-end" so that every call without it is unchanged, and
; the law thin at both ends ("both-ends") on straight lines and curves, at
; the closure of a closed stroke, and in the last values GIMP keeps.

(define black '(0 0 0))

(define (shaped img layer ws we ex tol cap shape)
  (plug-in-wedgeline #:run-mode RUN-NONINTERACTIVE #:image img #:drawables (vector layer)
                     #:width-start ws #:width-end we #:exponent ex #:tolerance tol
                     #:fill "color" #:cap cap #:join "miter" #:miter-limit 10.0
                     #:antialiased TRUE #:taper-shape shape))

; A 400 x 300 white image, linear so that a pixel's value is its coverage,
; with a black foreground.
(define (black-image)
  (let ((il (wl-image 400 300)))
    (gimp-image-convert-precision (car il) PRECISION-U8-LINEAR)
    (gimp-context-set-foreground black)
    il))

; The width that the stroke covers in the rectangle X, Y, W, H of LAYER (a
; row or a column across it): the sum of every pixel's coverage, read as the
; mean of the rectangle's values.
(define (covered layer x y w h)
  (let ((img (car (gimp-item-get-image layer))))
    (gimp-image-select-rectangle img CHANNEL-OP-REPLACE x y w h)
    (let ((hist (gimp-drawable-histogram layer HISTOGRAM-VALUE 0.0 1.0)))
      (gimp-selection-none img)
      (/ (* (- 255 (car hist)) (list-ref hist 3)) 255))))

(define (both-ends-width ws we ex s)
  (let ((p (expt (abs (- (* 2 s) 1)) ex)))
    (+ (* (- 1 p) ws) (* p we))))

(define (check-width name got want allowed)
  (wl-check (<= (abs (- got want)) allowed)
            (string-append name ": " (number->string got) " pixels wide, the law "
                           (number->string want))))

(wl-test "without taper-shape a call tapers toward the end, as before"
  (lambda ()
    (let* ((a (black-image)) (b (black-image)) (c (black-image)))
      (for-each (lambda (il) (wl-path (car il) '((20 50) (380 50)) #f)) (list a b c))
      (wl-stroke (car a) (cadr a) 10.0 2.0 4.0 0.5 "color" "butt" "miter" 10.0 TRUE)
      (shaped (car b) (cadr b) 10.0 2.0 4.0 0.5 "butt" "toward-end")
      (shaped (car c) (cadr c) 10.0 2.0 4.0 0.5 "butt" "both-ends")
      (let ((start (lambda (il) (covered (cadr il) 25 30 1 40))))
        (check-width "no taper-shape, at the start" (start a) 10 0.5)
        (wl-check-equal (start a) (start b) "toward-end as without it")
        (wl-check (< (start c) 5) "both-ends is thin at the start")))))

; The line (20, 50) to (380, 50), 10 to 2: thin at both ends it is 10 wide
; in its middle, as wide at equal distances from both ends, and about 3.6
; wide 10 pixels from each end; widths at s = 0.25 and 0.75 and next to the
; ends as the law says within half a pixel (tapered edges cover up to some
; 0.4 pixels less than the law across a column, as toward the end).
(wl-test "a straight line thin at both ends"
  (lambda ()
    (for-each
      (lambda (ex)
        (let* ((il (black-image)) (img (car il)) (layer (cadr il))
               (name (string-append "exponent " (number->string ex)))
               (column (lambda (d) (inexact->exact (floor (- (+ 20 d) 0.5)))))
               (width (lambda (d) (covered layer (column d) 30 1 40)))
               (law (lambda (d) (both-ends-width 10 2 ex (/ (- (+ (column d) 0.5) 20) 360)))))
          (wl-path img '((20 50) (380 50)) #f)
          (shaped img layer 10.0 2.0 ex 0.5 "butt" "both-ends")
          (for-each
            (lambda (d)
              (let ((near (width d)) (far (width (- 360 d))))
                (check-width (string-append name " at " (number->string d)) near (law d) 0.5)
                (wl-check (<= (abs (- near far)) 0.25)
                          (string-append name ": " (number->string near) " and "
                                         (number->string far) " at " (number->string d)
                                         " from either end"))))
            '(0.5 10.5 45.5 90.5 135.5 179.5))
          (if (= ex 4.0)
            (begin
              (check-width "the middle" (width 179.5) 10 0.1)
              (check-width "10 px from the start" (width 10.5) 3.6 0.3)
              (check-width "10 px from the end" (width 349.5) 3.6 0.3)))))
      '(4.0 1.0 0.5 20.0))))

; A circle of radius 100 round (200, 150), from its right-hand point
; through the bottom, the left and the top: s = 0, 0.25, 0.5, 0.75 fall
; where the radius runs along a row or a column.
(define kappa 55.22847498)
(define circle-coords
  (list 300 (- 150 kappa) 300 150 300 (+ 150 kappa)
        (+ 200 kappa) 250 200 250 (- 200 kappa) 250
        100 (+ 150 kappa) 100 150 100 (- 150 kappa)
        (- 200 kappa) 50 200 50 (+ 200 kappa) 50))
(define (circle-image closed)
  (let* ((il (black-image)) (img (car il))
         (path (car (gimp-path-new img "circle")))
         (coords (if closed circle-coords
                     (append circle-coords (list 300 (- 150 kappa) 300 150 300 150)))))
    (gimp-image-insert-path img path 0 0)
    (gimp-path-stroke-new-from-points path 0 (list->vector coords) (if closed TRUE FALSE))
    (gimp-image-set-selected-paths img (vector path))
    il))

; The law's mean over the pixel at fraction S of the ring, one pixel of arc
; either side: at exponents below 1 the law has a cusp in the middle, which
; a pixel's coverage averages.
(define (ring-law ex s)
  (let loop ((k -4) (sum 0))
    (if (> k 4) (/ sum 9)
        (loop (+ k 1) (+ sum (both-ends-width 10 2 ex (+ s (/ k 4 628.3))))))))

(define (ring-widths layer)
  (list (covered layer 280 150 40 1)
        (covered layer 200 230 1 40)
        (covered layer 80 150 40 1)
        (covered layer 200 30 1 40)))

(wl-test "curves thin at both ends: a closed circle and an open one"
  (lambda ()
    (for-each
      (lambda (ex)
        ; Closed: thin at its closing point on both sides, no step there.
        (let* ((il (circle-image #t)) (img (car il)) (layer (cadr il))
               (name (string-append "closed, exponent " (number->string ex))))
          (shaped img layer 10.0 2.0 ex 0.25 "butt" "both-ends")
          (for-each (lambda (got s what)
                      (check-width (string-append name ", " what) got (ring-law ex s) 0.5))
                    (ring-widths layer) '(0 0.25 0.5 0.75) '("closure" "bottom" "left" "top"))
          (let ((above (covered layer 280 145 40 1)) (below (covered layer 280 155 40 1)))
            (wl-check (<= (abs (- above below)) 0.3)
                      (string-append name ": " (number->string above) " and "
                                     (number->string below) " on the two sides of the closure"))))
        ; Open, ending where it starts: both ends thin.
        (let* ((il (circle-image #f)) (img (car il)) (layer (cadr il))
               (name (string-append "open, exponent " (number->string ex))))
          (shaped img layer 10.0 2.0 ex 0.25 "butt" "both-ends")
          (for-each (lambda (got s what)
                      (check-width (string-append name ", " what) got (ring-law ex s) 0.5))
                    (list (covered layer 280 151 40 1) (covered layer 280 148 40 1))
                    (list (/ 1.5 628.3) (- 1 (/ 1.5 628.3)))
                    '("start" "end"))
          (for-each (lambda (got s what)
                      (check-width (string-append name ", " what) got (ring-law ex s) 0.5))
                    (cdr (ring-widths layer)) '(0.25 0.5 0.75) '("bottom" "left" "top"))))
      '(4.0 1.0 0.5))))

(define (plant-last-values lines)
  (let ((p (open-output-file (string-append wl-profile-dir
                                            "/plug-in-settings/GimpProcedureConfigRun-plug-in-wedgeline.last"))))
    (for-each (lambda (l) (display l p) (newline p)) lines)
    (display "# end of settings" p) (newline p)
    (close-output-port p)))

(wl-test "last values keep the taper shape; kept values without it taper toward the end"
  (lambda ()
    (let ((start-after
            (lambda (lines)
              (plant-last-values lines)
              (let* ((il (black-image)) (img (car il)) (layer (cadr il)))
                (wl-path img '((20 50) (380 50)) #f)
                (plug-in-wedgeline #:run-mode RUN-WITH-LAST-VALS #:image img
                                   #:drawables (vector layer))
                (covered layer 25 30 1 40)))))
      (wl-check (< (start-after '("(width-start 10.0)" "(taper-shape \"both-ends\")")) 5)
                "kept both-ends: thin at the start")
      (check-width "kept values of before, without the shape"
                   (start-after '("(width-start 10.0)" "(width-end 2.0)")) 10 0.5))))
