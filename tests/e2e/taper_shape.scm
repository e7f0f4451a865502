; The taper shape in real GIMP: plug-in-wedgeline-shaped, its registration
; and refusals, the law thin at both ends on straight lines and curves, and
; the shape's stored block beside the 64-byte one.
;
; GIMP keeps the stored blocks for the whole GIMP run: the tests that plant
; them come last.
(define red '(200 0 0))

(define (shaped img drawable ws we ex tol fill cap join miter aa shape)
  (plug-in-wedgeline-shaped RUN-NONINTERACTIVE img drawable ws we ex tol fill cap join miter
                            aa shape))

; The width that the red stroke covers along the row or column of LAYER
; through (X, Y), from FROM to TO across: the sum of every pixel's
; coverage, the green channel being 255 less 255 times it.
(define (covered-across layer x y horizontal from to)
  (let* ((n (- to from))
         (r (if horizontal
                (gimp-drawable-sub-thumbnail layer from y n 1 n 1)
                (gimp-drawable-sub-thumbnail layer x from 1 n 1 n)))
         (bpp (caddr r)) (data (list-ref r 4)))
    (let loop ((k 0) (sum 0))
      (if (= k n) (/ sum 255)
          (loop (+ k 1) (+ sum (- 255 (vector-ref data (+ 1 (* bpp k))))))))))

; The law thin at both ends: the full width at fraction S.
(define (both-ends-width ws we ex s)
  (let ((p (expt (abs (- (* 2 s) 1)) ex)))
    (+ (* (- 1 p) ws) (* p we))))

; A 400 x 300 white image with a red foreground.
(define (red-image)
  (let ((il (wl-image 400 300)))
    ; Linear, so that a pixel's value is its coverage.
    (gimp-image-convert-precision (car il) PRECISION-U8-LINEAR)
    (gimp-context-set-foreground red)
    il))

(define (check-width name got want allowed)
  (wl-check (<= (abs (- got want)) allowed)
            (string-append name ": " (number->string got) " pixels wide, the law "
                           (number->string want))))

(wl-test "registration of the shaped procedure"
  (lambda ()
    (let ((info (gimp-procedural-db-proc-info "plug-in-wedgeline-shaped"))
          (arg (lambda (proc i) (gimp-procedural-db-proc-arg proc i))))
      (wl-check-equal (list PLUGIN 13 0) (list-tail info 5) "type and counts")
      (let loop ((i 0))
        (if (< i 12)
          (begin
            (wl-check-equal (arg "plug-in-wedgeline" i) (arg "plug-in-wedgeline-shaped" i)
                            (string-append "parameter " (number->string i)))
            (loop (+ i 1)))))
      (let ((shape (arg "plug-in-wedgeline-shaped" 12)))
        (wl-check-equal '(0 "taper-shape") (list (car shape) (cadr shape)) "the 13th parameter"))
      (wl-check-equal 1 (car (gimp-plugins-query "wedgeline")) "one menu entry still"))))

(wl-test "the shaped procedure's refusals are the first's"
  (lambda ()
    (let* ((il (red-image)) (img (car il)) (layer (cadr il))
           (call (lambda (count mode)
                   (plug-in-wedgeline-shaped-test-call RUN-NONINTERACTIVE img layer count mode
                                                       10 #(10 2 4 0.5 0 0 0 10 1 1)))))
      (wl-path img '((20 50) (380 50)) #f)
      (for-each
        (lambda (case)
          (let ((got (call (car case) (cadr case))))
            (wl-check (and (= 1 (car got)) (wl-contains? (cadr got) (caddr case))
                           (wl-contains? (cadr got) "plug-in-wedgeline-shaped"))
                      (string-append (number->string (car case)) " parameters: "
                                     (wl->string got)))))
        (list (list 2  RUN-NONINTERACTIVE "at least")
              (list 12 RUN-NONINTERACTIVE "exactly 13")
              (list 14 RUN-NONINTERACTIVE "exactly 13")))
      (wl-check (untouched? layer) "refused calls paint nothing")
      (wl-check-equal 3 (car (call 13 RUN-NONINTERACTIVE)) "13 parameters stroke")
      ; What the first refuses, the second refuses with the same message.
      (let ((first (wl-try (lambda () (wl-stroke img layer 10 2 -1 0.5 0 0 0 10 1))))
            (second (wl-try (lambda () (shaped img layer 10 2 -1 0.5 0 0 0 10 1 1)))))
        (wl-check (and (eq? 'error (car first)) (wl-contains? (cadr first) "exponent"))
                  (wl->string first))
        (wl-check (and (eq? 'error (car second)) (wl-contains? (cadr second) "exponent"))
                  (wl->string second))))))

; The line (20, 50) to (380, 50), 10 to 2, antialiased: thin at both ends it
; is 10 wide in its middle, as wide at equal distances from both ends, and
; about 3.6 wide 10 pixels from each end; widths at s = 0.25 and 0.75, and
; next to the ends, as the law says within half a pixel, for a few
; exponents. A width is measured as the coverage across a column. (Tapered
; edges cover up to some 0.4 pixels less there than the law, toward the end
; as at both ends; GIMP's own line of the law's width covers within 0.1 of
; it.)
(wl-test "a straight line thin at both ends"
  (lambda ()
    (for-each
      (lambda (ex)
        (let* ((il (red-image)) (img (car il)) (layer (cadr il))
               (name (string-append "exponent " (number->string ex)))
               ; The column of pixels whose centre is D from the start.
               (column (lambda (d) (inexact->exact (floor (- (+ 20 d) 0.5)))))
               (width (lambda (d) (covered-across layer (column d) 0 #f 30 70)))
               (law (lambda (d) (both-ends-width 10 2 ex (/ (- (+ (column d) 0.5) 20) 360)))))
          (wl-path img '((20 50) (380 50)) #f)
          (shaped img layer 10 2 ex 0.5 0 0 0 10 1 1)
          (for-each
            (lambda (d)
              (let ((near (width d)) (far (width (- 360 d))))
                (check-width (string-append name " at " (number->string d)) near (law d) 0.5)
                (wl-check (<= (abs (- near far)) 0.25)
                          (string-append name ": " (number->string near) " and "
                                         (number->string far) " at " (number->string d)
                                         " from either end"))))
            '(0.5 10.5 45.5 90.5 135.5 179.5))
          (if (= ex 4)
            (begin
              (check-width "the middle" (width 179.5) 10 0.1)
              (check-width "10 px from the start" (width 10.5) 3.6 0.3)
              (check-width "10 px from the end" (width 349.5) 3.6 0.3)))))
      '(4 1 0.5 20))))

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
  (let* ((il (red-image)) (img (car il))
         (path (car (gimp-vectors-new img "circle")))
         (coords (if closed circle-coords
                     (append circle-coords (list 300 (- 150 kappa) 300 150 300 150)))))
    (gimp-image-insert-vectors img path 0 0)
    (gimp-vectors-stroke-new-from-points path 0 (length coords) (list->vector coords)
                                         (if closed TRUE FALSE))
    (gimp-image-set-active-vectors img path)
    il))

; Across the ring at the right, bottom, left and top.
(define (ring-widths layer)
  (list (covered-across layer 0 150 #t 280 320)
        (covered-across layer 200 0 #f 230 270)
        (covered-across layer 0 150 #t 80 120)
        (covered-across layer 200 0 #f 30 70)))

(wl-test "curves thin at both ends: a closed circle and an open one"
  (lambda ()
    (for-each
      (lambda (ex)
        ; Closed: thin at its closing point, the start width opposite, the
        ; same on both sides. Toward the end it would step from 2 to 10 there.
        (let* ((il (circle-image #t)) (img (car il)) (layer (cadr il))
               (name (string-append "closed, exponent " (number->string ex))))
          (shaped img layer 10 2 ex 0.25 0 0 0 10 1 1)
          (for-each (lambda (got s what)
                      (check-width (string-append name ", " what) got (both-ends-width 10 2 ex s) 0.3))
                    (ring-widths layer) '(0 0.25 0.5 0.75) '("closure" "bottom" "left" "top"))
          (let ((above (covered-across layer 0 145 #t 280 320))
                (below (covered-across layer 0 155 #t 280 320)))
            (wl-check (<= (abs (- above below)) 0.3)
                      (string-append name ": " (number->string above) " and "
                                     (number->string below) " on the two sides of the closure"))))
        ; Open, ending where it starts: the first and the last pixel rows
        ; at the right are both thin.
        (let* ((il (circle-image #f)) (img (car il)) (layer (cadr il))
               (name (string-append "open, exponent " (number->string ex))))
          (shaped img layer 10 2 ex 0.25 0 0 0 10 1 1)
          (for-each (lambda (got s what)
                      (check-width (string-append name ", " what) got (both-ends-width 10 2 ex s) 0.3))
                    (list (covered-across layer 0 151 #t 280 320)
                          (covered-across layer 0 148 #t 280 320))
                    (list (/ 1.5 628.3) (- 1 (/ 1.5 628.3)))
                    '("start" "end"))
          (for-each (lambda (got s what)
                      (check-width (string-append name ", " what) got (both-ends-width 10 2 ex s) 0.3))
                    (cdr (ring-widths layer)) '(0.25 0.5 0.75) '("bottom" "left" "top"))))
      '(4 1 0.5))))

; The shape's block under its own key, as a list of bytes, or #f.
(define (stored-shape)
  (let ((r (wl-try (lambda () (gimp-procedural-db-get-data "plug-in-wedgeline-taper-shape")))))
    (if (eq? (car r) 'ok) (vector->list (cadr (cadr r))) #f)))

; Whether LAYER's line (20, 50) to (380, 50) is thin at its start: thin at
; both ends, 10 to 2 at exponent 4, it is some 2.6 wide 5 pixels in.
(define (line-layer proc-call)
  (let* ((il (red-image)) (img (car il)) (layer (cadr il)))
    (wl-path img '((20 50) (380 50)) #f)
    (proc-call img layer)
    layer))
(define (thin-start? layer) (< (covered-across layer 25 0 #f 30 70) 5))

(wl-test "stored settings: the shape in a block of its own, for either procedure"
  (lambda ()
    ; Non-interactive runs store nothing; the first procedure tapers toward
    ; the end whatever is stored.
    (wl-check (thin-start? (line-layer (lambda (img l) (shaped img l 10 2 4 0.5 0 0 0 10 1 1))))
              "shaped, 1: thin at the start")
    (wl-check (not (thin-start? (line-layer (lambda (img l) (shaped img l 10 2 4 0.5 0 0 0 10 1 0)))))
              "shaped, 0: toward the end")
    (wl-check-equal #f (stored-shape) "no shape stored by non-interactive runs")
    (wl-check-equal #f (wl-stored-block) "no block stored by non-interactive runs")
    ; Last values before anything is stored: the defaults, toward the end.
    (wl-check (not (thin-start? (line-layer (lambda (img l)
                                              (plug-in-wedgeline-shaped RUN-WITH-LAST-VALS img l
                                                                        0 0 0 0 0 0 0 0 0 0)))))
              "last values of the shaped procedure, nothing stored")
    ; Planted: the 64-byte block as always, the shape beside it.
    (gimp-procedural-db-set-data "plug-in-wedgeline" 64 (block d10 d2 d4 d05 i0 i0 i0 d10 i1))
    (for-each
      (lambda (case)
        (gimp-procedural-db-set-data "plug-in-wedgeline-taper-shape" (length (car case))
                                     (list->vector (car case)))
        (for-each
          (lambda (proc)
            (let ((layer (line-layer (lambda (img l)
                                       (if (eq? proc 'shaped)
                                           (plug-in-wedgeline-shaped RUN-WITH-LAST-VALS img l
                                                                     0 0 0 0 0 0 0 0 0 0)
                                           (plug-in-wedgeline RUN-WITH-LAST-VALS img l
                                                              0 0 0 0 0 0 0 0 0))))))
              (wl-check (eq? (cadr case) (thin-start? layer))
                        (wl->string (list 'last-values proc 'shape (car case))))))
          '(shaped first))
        (wl-check (not (thin-start? (line-layer (lambda (img l) (wl-stroke img l 10 2 4 0.5 0 0 0 10 1)))))
                  (wl->string (list 'non-interactive 'first 'shape (car case)))))
      (list (list i1 #t) (list i0 #f) (list '(1 0 0 0 0 0 0 0) #f)))
    (wl-check-equal (list (block d10 d2 d4 d05 i0 i0 i0 d10 i1)) (list (list->vector (wl-stored-block)))
                    "the 64-byte block as planted")))
