; The taper law along straight segments in real GIMP: a straight line is as
; wide as the law says all along it, whatever its exponent, and the
; vertices that the law adds on long straight segments leave no notch,
; spike or seam in the outline for any cap or join, antialiased or not.

(define red '(200 0 0))

; The law's full width at fraction F of the stroke.
(define (law-width ws we ex f)
  (let ((p (expt f ex)))
    (+ (* (- 1 p) ws) (* p we))))

; Green is 0 where the red stroke covers a pixel fully, 255 where it does not
; touch it; with antialiasing off these are the only values.
(define (solid? green)   (= green 0))
(define (touched? green) (< green 255))

; The green values of the W x H rectangle of LAYER at (X0, Y0), read in one
; call (a call per pixel takes seconds a stroke), as a procedure of x and y.
; Rectangles of a few thousand pixels at most, as used here, keep the array
; small: Script-Fu fails on large ones.
(define (green-of-region layer x0 y0 w h)
  (let* ((r (gimp-drawable-sub-thumbnail layer x0 y0 w h w h))
         (bpp (caddr r))
         (data (list-ref r 4)))
    (lambda (x y)
      (vector-ref data (+ 1 (* bpp (+ (- x x0) (* w (- y y0)))))))))

; A 400 x 300 white image with a red foreground and a path through ANCHORS.
(define (law-image anchors)
  (let* ((il (wl-image 400 300)) (img (car il)))
    (gimp-context-set-foreground red)
    (wl-path img anchors #f)
    il))

; The line (20, 150)-(380, 150) through ANCHORS, from 30 to 2 pixels wide at
; exponent EX, tolerance 0.5, butt caps, antialiasing off: at a quarter, a
; half and three quarters of its length the column the stroke covers is the
; law's width within the tolerance plus one pixel. (A straight outline from
; 30 to 2, as the line was drawn when only its ends carried the law, is 24,
; 16 and 10 wide there.)
(define (check-line-widths name anchors ex)
  (let* ((il (law-image anchors)) (img (car il)) (layer (cadr il)))
    (wl-stroke img layer 30 2 ex 0.5 0 0 0 10 0)
    (for-each
      (lambda (q)
        (let* ((x (+ 20 (* 360 q)))
               (green (green-of-region layer x 120 1 60))
               ; The column's pixel centres lie half a pixel on.
               (want (law-width 30 2 ex (/ (- (+ x 0.5) 20) 360)))
               (got (let count ((y 120) (n 0))
                      (if (= y 180) n
                          (count (+ y 1) (if (solid? (green x y)) (+ n 1) n))))))
          (wl-check (<= (abs (- got want)) 1.5)
                    (string-append name " at " (number->string q) " of its length: "
                                   (number->string got) " pixels wide, the law "
                                   (number->string want)))))
      '(0.25 0.5 0.75))))

(wl-test "a straight line is as wide as the law says, exponent 4"
  (lambda ()
    (check-line-widths "two anchors" '((20 150) (380 150)) 4)))

(wl-test "collinear anchors make the same line"
  (lambda ()
    (check-line-widths "four anchors" '((20 150) (140 150) (260 150) (380 150)) 4)))

(wl-test "a straight line is as wide as the law says, exponent 0.5"
  (lambda ()
    (check-line-widths "exponent 0.5" '((20 150) (380 150)) 0.5)))

; A polyline of long straight segments, axis-parallel, 30 to 2 pixels wide
; at exponent 4: the law adds vertices on the second and third segments.
(define polyline '((30 40) (370 40) (370 260) (60 260)))

; Walks segment A-B (axis-parallel) of the stroke, one pixel at a time,
; skipping SKIP-A and SKIP-B pixels at its ends (the joins), with BEFORE the
; stroke's length up to A and TOTAL its whole length. Across the segment,
; every pixel whose centre lies within the law's half width less ALLOWED is
; solid (no notch or seam), and none beyond the half width plus ALLOWED is
; touched (no spike). Gives the faults found, at most a few.
(define (segment-faults layer a b skip-a skip-b before total allowed)
  (let* ((horizontal (= (cadr a) (cadr b)))
         (from (if horizontal (car a) (cadr a)))
         (to   (if horizontal (car b) (cadr b)))
         (dir  (if (< from to) 1 -1))
         (across (if horizontal (cadr a) (car a)))
         (reach 20)                     ; past the widest half width, 15
         (len (abs (- to from)))
         (block 32)                     ; pixels along read per call
         (read-block
           (lambda (n)                  ; block N from the lower end
             (let ((low (+ (min from to) (* n block)))
                   (w (min block (- len (* n block)))))
               (if horizontal
                   (green-of-region layer low (- across reach) w (* 2 reach))
                   (green-of-region layer (- across reach) low (* 2 reach) w)))))
         (block-read -1)
         (green #f)
         (faults '()))
    (let loop ((k skip-a))
      (if (and (< k (- len skip-b)) (< (length faults) 4))
        (let* ((along (inexact->exact (floor (+ from (* dir (+ k 0.5))))))
               (h (/ (law-width 30 2 4 (/ (+ before k 0.5) total)) 2))
               (n (quotient (- along (min from to)) block)))
          (if (not (= n block-read))
            (begin (set! green (read-block n)) (set! block-read n)))
          (let scan ((j (- across reach)))
            (if (< j (+ across reach))
              (let* ((d (abs (- (+ j 0.5) across)))
                     (xy (if horizontal (list along j) (list j along)))
                     (g (green (car xy) (cadr xy))))
                (cond ((and (< d (- h allowed)) (not (solid? g)))
                       (set! faults (cons (list 'notch-at xy) faults)))
                      ((and (> d (+ h allowed)) (touched? g))
                       (set! faults (cons (list 'spike-at xy) faults))))
                (scan (+ j 1)))))
          (loop (+ k 1)))))
    faults))

; Strokes the polyline with CAP and JOIN, antialiased and not, and walks its
; three segments, away from the corners by the widest join's reach (twice the
; half width there).
(define (check-polyline cap join)
  (for-each
    (lambda (aa)
      (let* ((il (law-image polyline)) (img (car il)) (layer (cadr il))
             (ext (if (= cap 2) 15 0))                        ; the square cap's start extension
             (total (+ 340 220 310 ext (if (= cap 2) 1 0)))   ; and its end's
             (allowed (+ 0.25 1)))
        (wl-stroke img layer 30 2 4 0.5 0 cap join 10 aa)
        (let ((faults (append
                        (segment-faults layer '(30 40) '(370 40) 0 32 ext total allowed)
                        (segment-faults layer '(370 40) '(370 260) 32 32 (+ ext 340) total allowed)
                        (segment-faults layer '(370 260) '(60 260) 32 0 (+ ext 560) total allowed))))
          (wl-check (null? faults)
                    (string-append "cap " (number->string cap) ", join " (number->string join)
                                   ", antialiasing " (number->string aa)
                                   ": " (wl->string faults))))))
    '(0 1)))

(wl-test "no notch, spike or seam on long straight segments, butt caps"
  (lambda ()
    (for-each (lambda (join) (check-polyline 0 join)) '(0 1 2))))

(wl-test "no notch, spike or seam on long straight segments, round caps"
  (lambda ()
    (for-each (lambda (join) (check-polyline 1 join)) '(0 1 2))))

(wl-test "no notch, spike or seam on long straight segments, square caps"
  (lambda ()
    (for-each (lambda (join) (check-polyline 2 join)) '(0 1 2))))

; Exponents far from 1 reach the end width (or leave the start width) within
; a step of the line's end too small to place a vertex at in doubles. The
; line (40, 50)-(160, 50), 10 to 2 pixels wide, butt caps, antialiased, at
; tolerance 0.05 on a linear image: the paint, the sum of every pixel's
; coverage, is the law's area 120 (10 - 8 / (e + 1)) within 120 times the
; tolerance (the half width may stray by half of it on either side) and a
; pixel for the scan conversion. A straight taper from 10 to 2 paints 720.
(load (string-append wl-data-dir "/../tests/e2e/own-stroke/cases.scm"))
(wl-test "the law holds at any exponent the run accepts"
  (lambda ()
    (for-each
      (lambda (ex)
        (let* ((img (car (gimp-image-new 200 100 RGB)))
               (linear (gimp-image-convert-precision img PRECISION-U8-LINEAR))
               (layer (car (gimp-layer-new img 200 100 RGB-IMAGE "line" 100 LAYER-MODE-NORMAL))))
          (gimp-image-insert-layer img layer 0 -1)
          (gimp-context-set-background '(255 255 255))
          (gimp-drawable-fill layer FILL-BACKGROUND)
          (gimp-context-set-foreground '(0 0 0))
          (wl-path img '((40 50) (160 50)) #f)
          (wl-stroke img layer 10 2 ex 0.05 0 0 0 10 1)
          (let ((paint (own-painted layer)) (want (* 120 (- 10 (/ 8 (+ ex 1))))))
            (wl-check (<= (abs (- paint want)) 7)
                      (string-append "exponent " (number->string ex) ": painted "
                                     (number->string paint) ", the law "
                                     (number->string want))))
          (gimp-image-delete img)))
      '(1e-4 1e-10 1e-300 4 1e15 1e16 1e20 1e300))))
