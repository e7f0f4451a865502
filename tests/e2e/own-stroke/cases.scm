; The cases that Wedgeline's stroke at equal widths is compared on with
; GIMP's own Edit > Stroke Path (line), in GIMP 2.10 (tests/e2e/own_stroke.scm)
; and GIMP 3 (tests/gimp3/e2e/own_stroke.scm), and the verdict on each.
;
; A shape is (name closed anchor ...), each anchor (in-x in-y x y out-x
; out-y), on a 240 x 240 image.
(define (own-corner x y) (list x y x y x y))

(define own-shapes
  (list
    ; A level line on a whole pixel row: with hard edges, a width of 3
    ; covers 3 rows, 1 covers 1.
    (list "level" #f (own-corner 30 120) (own-corner 210 120))
    ; Sharp turns (about 40 degrees between the segments: mitred within a
    ; limit of 10), and one spike past the limit (bevelled).
    (list "sharp" #f (own-corner 30 200) (own-corner 80 50) (own-corner 130 200)
          (own-corner 180 50) (own-corner 190 205))
    ; Shallow turns.
    (list "shallow" #f (own-corner 30 150) (own-corner 100 120) (own-corner 170 135)
          (own-corner 215 100))
    ; A curve: two cubics, a bend and a wave.
    (list "curve" #f (list 30 200 30 200 40 60) (list 120 40 160 40 200 60)
          (list 190 150 200 200 210 210))
    ; A closed quadrilateral, its corners sharp and blunt.
    (list "polygon" #t (own-corner 50 40) (own-corner 200 70) (own-corner 170 200)
          (own-corner 40 160))
    ; A closed curve: four cubics round a circle, closed where it is smooth.
    (list "loop" #t (list 70 40 120 40 170 40) (list 200 70 200 120 200 170)
          (list 170 200 120 200 70 200) (list 40 170 40 120 40 70))))

(define own-widths '(1 2 3 8 24))
(define own-caps   '(0 1 2))   ; butt, round, square
(define own-joins  '(0 1 2))   ; miter, round, bevel
(define own-miter-limit 10)
; Wedgeline follows curves to this tolerance; GIMP flattens them at its own.
(define own-tolerance 0.1)

; The cases, each (shape width cap join antialiased [image-size]): every width, cap, join
; and antialiasing on each shape, but for what cannot matter (joins on the
; level line, caps on a closed shape).
(define (own-each items f) (apply append (map f items)))
(define own-cases
  (own-each own-shapes
    (lambda (shape)
      (own-each own-widths
        (lambda (width)
          (own-each (if (cadr shape) '(0) own-caps)
            (lambda (cap)
              (own-each (if (string=? (car shape) "level") '(0) own-joins)
                (lambda (join)
                  (map (lambda (aa) (list shape width cap join aa)) '(1 0)))))))))))

; Paths that turn back on themselves, hook, close on two anchors or reach
; far past the image: each must paint what GIMP's own stroke paints, never
; less and never a spike. A turn shape is (name closed anchor ...) as above;
; a case is (shape widths caps joins [image-size]), every combination of its
; widths, caps and joins measured antialiased and not. Image size 240 x 240
; unless given.
(define own-far 1e12)
(define own-turn-shapes
  (list
    ; A spur back along the line it came on: out to the left, then right
    ; across its start.
    (list "spur" #f (own-corner 150 120) (own-corner 50 120) (own-corner 210 120))
    ; The same a little off the line, within and past the tolerance.
    (list "spur-half-off" #f (own-corner 150 120) (own-corner 50 120.5) (own-corner 210 120))
    (list "spur-4-off" #f (own-corner 150 120) (own-corner 50 124) (own-corner 210 120))
    ; A hairpin: back along the line, 3 px aside at its end.
    (list "hairpin" #f (own-corner 20 100) (own-corner 200 100) (own-corner 80 103))
    ; Out and back exactly, open and as a closed stroke of two anchors.
    (list "there-and-back" #f (own-corner 30 100) (own-corner 200 100) (own-corner 30 100))
    (list "two-anchor-loop" #t (own-corner 40 120) (own-corner 200 120))
    ; A closed rectangle with a spur into it.
    (list "rectangle-spur" #t (own-corner 40 60) (own-corner 200 60) (own-corner 200 180)
          (own-corner 120 180) (own-corner 120 80) (own-corner 120 180) (own-corner 40 180))
    ; A spur that ends in a hook a fraction of a pixel long, a curve whose
    ; handle points half a pixel aside, and comes back.
    (list "hook" #f (own-corner 30 120) (list 150 120 150 120 150.5 120.5)
          (list 150.15 120.4 150.15 120.15 150.15 120.15) (own-corner 30 120.15))
    ; A line, an L and a zigzag with one anchor 1e12 pixels off.
    (list "far-line" #f (own-corner 100 50) (own-corner own-far 50))
    (list "far-l" #f (own-corner 20 20) (own-corner 150 80) (own-corner own-far 80))
    (list "far-zigzag" #f (own-corner 20 80) (own-corner 60 20) (own-corner 100 80)
          (own-corner own-far 20))))

; GIMP's own stroke cannot be the reference for an anchor 1e12 pixels off:
; its scan conversion's fixed point overflows, and it paints the line on
; the wrong side of its start. What it must match is GIMP's stroke of the
; same line ended 1000 pixels off, past the image, which lies on the image
; as the far one does (the zigzag's last line falls by 6e-11 pixels over
; the image).
(define own-references
  (list
    (list "far-line" #f (own-corner 100 50) (own-corner 1000 50))
    (list "far-l" #f (own-corner 20 20) (own-corner 150 80) (own-corner 1000 80))
    (list "far-zigzag" #f (own-corner 20 80) (own-corner 60 20) (own-corner 100 80)
          (own-corner 1000 80))))
(define (own-reference shape)
  (let ((r (filter-shape (car shape) own-references)))
    (if (null? r) shape (car r))))

(define (own-turn name) (car (filter-shape name own-turn-shapes)))
(define (filter-shape name shapes)
  (cond ((null? shapes) '())
        ((string=? name (car (car shapes))) shapes)
        (else (filter-shape name (cdr shapes)))))

(define own-turn-table
  (list
    (list "spur" '(24) own-caps own-joins)
    (list "spur-half-off" '(24) '(0) own-joins)
    (list "spur-4-off" '(24) '(0) own-joins)
    (list "hairpin" '(10) '(0 1) own-joins)
    (list "there-and-back" '(10) own-caps own-joins)
    (list "two-anchor-loop" '(10) '(0) own-joins)
    (list "rectangle-spur" '(8) '(0) own-joins)
    (list "hook" '(8) '(1) '(0))
    (list "far-line" '(8) own-caps '(0) '(200 100))
    (list "far-l" '(8) '(0) '(0 1) '(200 100))
    (list "far-zigzag" '(8) '(0) '(0 2) '(200 100))))

(define own-turn-cases
  (own-each own-turn-table
    (lambda (row)
      (let ((shape (own-turn (car row))) (size (if (> (length row) 4) (list (list-ref row 4)) '())))
        (own-each (cadr row)
          (lambda (width)
            (own-each (caddr row)
              (lambda (cap)
                (own-each (cadddr row)
                  (lambda (join)
                    (map (lambda (aa) (append (list shape width cap join aa) size))
                         '(1 0))))))))))))

; The image size of case C.
(define (own-size c) (if (> (length c) 5) (list-ref c 5) '(240 240)))

; The tolerances. Both strokes scan-convert the same kind of outline in the
; same GIMP, so a straight edge lands on the same pixels; what differs is
; where curves and round caps and joins are followed by straight pieces:
; GIMP flattens them at its own tolerance, Wedgeline at own-tolerance, and
; each corner of a round arc may lie up to that far from the other's.
; - Antialiased, a pixel's coverage moves with its edge: by a few percent,
;   never near a quarter of full scale. At most 1 % of GIMP's painted
;   pixels may differ by more than a quarter (measured: none, in both
;   GIMPs).
; - Hard, a pixel whose centre lies between the two outlines is painted by
;   one and not the other, a difference of full scale: the pixels along a
;   curve's flattened stretches. At most 2 % of GIMP's painted pixels, or
;   3 pixels whatever the width (a 1 px curve paints some 200; measured:
;   1.3 % at most, 7 of the 1 px circle's 530).
; - The painted amount, the sum of all coverage, differs by the area
;   between the outlines: at most 1 % of GIMP's (measured: 0.3 % at most,
;   on thin lines and curves).
(define own-aa-share      1)     ; percent of GIMP's painted pixels
(define own-hard-share    2)     ; percent
(define own-hard-pixels   3)
(define own-paint-percent 1)

(define (own-name c)
  (wl->string (list (car (car c)) 'width (cadr c) 'cap (caddr c) 'join (cadddr c)
                    'aa (list-ref c 4))))

; The verdict on one case measured: (far painted-ours painted-gimp
; painted-pixels-gimp), far the pixels that differ by more than a quarter.
; Adds a failure when it is out of tolerance.
(define (own-check c m)
  (let* ((far (car m)) (ours (cadr m)) (theirs (caddr m)) (n (cadddr m))
         (aa (= 1 (list-ref c 4)))
         (share (/ (* 100 far) n))
         (paint (/ (* 100 (- ours theirs)) theirs)))
    (wl-check (if aa (<= share own-aa-share)
                     (or (<= far own-hard-pixels) (<= share own-hard-share)))
              (string-append (own-name c) ": " (number->string share)
                             " % of the pixels differ by more than a quarter"))
    (wl-check (<= (abs paint) own-paint-percent)
              (string-append (own-name c) ": " (number->string paint)
                             " % more paint than GIMP's own stroke"))
    (list share paint)))

; What both GIMPs do alike. Pixels of LAYER whose value lies in FROM to TO
; (0 to 1), and the painted amount: the sum of every pixel's darkness, in
; pixels' worth (both give the mean on the scale of 0 to 255). The images
; are linear, so that a pixel's value is its coverage.
(define (own-pixels-within layer from to)
  (list-ref (gimp-drawable-histogram layer HISTOGRAM-VALUE from to) 4))
(define (own-painted layer)
  (let ((h (gimp-drawable-histogram layer HISTOGRAM-VALUE 0.0 1.0)))
    (/ (* (- 255 (car h)) (list-ref h 3)) 255)))

; GIMP's own stroke of PATH on THEIRS for case C, with a line of the
; case's width, cap, join and antialiasing, the context given back after.
(define (own-gimp-stroke c theirs path)
  (gimp-context-push)
  (gimp-context-set-stroke-method STROKE-LINE)
  (gimp-context-set-line-width (cadr c))
  (gimp-context-set-line-cap-style (caddr c))
  (gimp-context-set-line-join-style (cadddr c))
  (gimp-context-set-line-miter-limit own-miter-limit)
  (gimp-context-set-antialias (list-ref c 4))
  (gimp-drawable-edit-stroke-item theirs path)
  (gimp-context-pop))

; The measures of OURS against THEIRS, two layers of IMG, which is deleted
; after: (far painted-ours painted-gimp painted-pixels-gimp).
(define (own-measures img ours theirs)
  (let ((p-ours (own-painted ours)) (p-theirs (own-painted theirs))
        (n-theirs (own-pixels-within theirs 0.0 (/ 254 255))))
    (gimp-layer-set-mode ours LAYER-MODE-DIFFERENCE)
    (let ((far (own-pixels-within (car (gimp-image-merge-down img ours CLIP-TO-IMAGE))
                                  (/ 64 255) 1.0)))
      (gimp-image-delete img)
      (list far p-ours p-theirs n-theirs))))

; Runs every case of CASES with MEASURE (case -> its measures), checks
; each, and writes the figures into wl-out-dir/NAME, a line per case.
(define (own-run-all measure name . cases)
  (let ((port (open-output-file (string-append wl-out-dir "/" name))))
    (for-each (lambda (c)
                (let ((r (own-check c (measure c))))
                  (display (string-append (own-name c) " differing% " (number->string (car r))
                                          " paint% " (number->string (cadr r)))
                           port)
                  (newline port)))
              (if (null? cases) own-cases (car cases)))
    (close-output-port port)))

; The stroke's coverage reaches GIMP in a channel of the image's precision:
; in every precision, gamma-encoded or linear, integer or floating point,
; Wedgeline paints what GIMP's own stroke paints (the curve, 8 px, round,
; antialiased), within the tolerances above. Measured: 1 pixel of some
; thousands a quarter off in GIMP 2.10's gamma-encoded precisions, none in
; the linear ones; a channel written in the wrong encoding gave 4 % more
; paint. MEASURE-AT: (precision case) -> the case's measures; PRECISIONS:
; the GIMP's names of them.
(define (own-check-precisions measure-at precisions)
  (let ((curve (list-ref own-shapes 3)))
    (for-each
      (lambda (precision)
        (let* ((m (measure-at precision (list curve 8 1 1 1)))
               (paint (/ (* 100 (- (cadr m) (caddr m))) (caddr m))))
          (wl-check (<= (/ (* 100 (car m)) (cadddr m)) own-aa-share)
                    (string-append "precision " (number->string precision) ": "
                                   (number->string (car m)) " pixels differ by a quarter"))
          (wl-check (<= (abs paint) own-paint-percent)
                    (string-append "precision " (number->string precision) ": "
                                   (number->string paint) " % more paint"))))
      precisions)))
