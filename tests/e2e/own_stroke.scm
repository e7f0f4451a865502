; At equal widths, Wedgeline paints what GIMP's own Edit > Stroke Path
; paints with a line of that width, cap, join, miter limit and
; antialiasing: on level lines, sharp and shallow turns, curves, closed
; polygons and closed curves, thin and wide. The cases and the tolerances,
; with their reasons, are in own-stroke/cases.scm, shared with GIMP 3's
; test; the figures of every case go to own-stroke.txt in the output
; directory.
(load (string-append wl-data-dir "/../tests/e2e/own-stroke/cases.scm"))

(define (white-layer img name size)
  (let ((l (car (gimp-layer-new img (car size) (cadr size) RGB-IMAGE name 100 LAYER-MODE-NORMAL))))
    (gimp-image-insert-layer img l 0 -1)
    (gimp-context-set-background '(255 255 255))
    (gimp-drawable-fill l FILL-BACKGROUND)
    l))

; A path of SHAPE in IMG.
(define (shape-path img shape)
  (let ((path (car (gimp-vectors-new img (car shape))))
        (coords (apply append (cddr shape))))
    (gimp-image-insert-vectors img path 0 0)
    (gimp-vectors-stroke-new-from-points path 0 (length coords) (list->vector coords)
                                         (if (cadr shape) TRUE FALSE))
    path))

; The measures of case C, Wedgeline's stroke made by STROKE (img layer
; width cap join aa).
(define (measure-with stroke c) (measure-with-at PRECISION-U8-LINEAR stroke c))
(define (measure-with-at precision stroke c)
  (let* ((shape (car c)) (width (cadr c)) (cap (caddr c)) (join (cadddr c)) (aa (list-ref c 4))
         (size (own-size c))
         (img (car (gimp-image-new (car size) (cadr size) RGB)))
         (converted (or (= precision PRECISION-U8-GAMMA)   ; a new image's own
                        (gimp-image-convert-precision img precision)))
         (theirs (white-layer img "GIMP's stroke" size)) (ours (white-layer img "Wedgeline" size))
         (reference (shape-path img (own-reference shape)))
         (path (shape-path img shape)))
    (gimp-image-set-active-vectors img path)
    (gimp-context-set-foreground '(0 0 0))
    (stroke img ours width cap join aa)
    (own-gimp-stroke c theirs reference)
    (own-measures img ours theirs)))

(define (measure-at precision c)
  (measure-with-at precision
                   (lambda (img ours width cap join aa)
                     (plug-in-wedgeline RUN-NONINTERACTIVE img ours width width 1 own-tolerance 0
                                        cap join own-miter-limit aa))
                   c))
(define (measure c) (measure-at PRECISION-U8-LINEAR c))

(wl-test "equal widths paint what GIMP's own stroke paints"
  (lambda () (own-run-all measure "own-stroke.txt")))

; At equal widths the taper shape cannot matter: thin at both ends the
; stroke too is what GIMP's own stroke paints, on a curve, a closed curve
; and sharp turns.
(wl-test "equal widths thin at both ends paint what GIMP's own stroke paints"
  (lambda ()
    (for-each
      (lambda (c)
        (own-check c (measure-with
                       (lambda (img ours width cap join aa)
                         (plug-in-wedgeline-shaped RUN-NONINTERACTIVE img ours width width 1
                                                   own-tolerance 0 cap join own-miter-limit aa 1))
                       c)))
      (list (list (list-ref own-shapes 3) 8 1 1 1)
            (list (list-ref own-shapes 5) 8 0 0 1)
            (list (list-ref own-shapes 1) 3 2 0 0)))))

(wl-test "paths that turn back, hook or reach far off paint what GIMP's own stroke paints"
  (lambda () (own-run-all measure "turns.txt" own-turn-cases)))

(wl-test "every precision paints what GIMP's own stroke paints"
  (lambda ()
    (own-check-precisions measure-at
                          (list PRECISION-U8-GAMMA PRECISION-U16-LINEAR PRECISION-U32-GAMMA
                                PRECISION-HALF-LINEAR PRECISION-FLOAT-GAMMA
                                PRECISION-DOUBLE-LINEAR))))
