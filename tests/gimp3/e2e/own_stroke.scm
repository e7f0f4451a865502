; At equal widths, Wedgeline paints what GIMP 3's own Edit > Stroke Path
; paints with a line of that width, cap, join, miter limit and
; antialiasing. The cases and the tolerances, with their reasons, are those
; of the GIMP 2.10 test (tests/e2e/own-stroke/cases.scm); the figures of
; every case go to own-stroke.txt in the output directory.
(load (string-append wl-data-dir "/../tests/e2e/own-stroke/cases.scm"))

(define (white-layer img name size)
  (let ((l (car (gimp-layer-new img name (car size) (cadr size) RGB-IMAGE 100 LAYER-MODE-NORMAL))))
    (gimp-image-insert-layer img l 0 -1)
    (gimp-drawable-fill l FILL-WHITE)
    l))

; A path of SHAPE in IMG.
(define (shape-path img shape)
  (let ((path (car (gimp-path-new img (car shape)))))
    (gimp-image-insert-path img path 0 0)
    (gimp-path-stroke-new-from-points path 0 (list->vector (apply append (cddr shape)))
                                      (if (cadr shape) TRUE FALSE))
    path))

(define (measure-at precision c)
  (let* ((shape (car c)) (width (cadr c)) (cap (caddr c)) (join (cadddr c)) (aa (list-ref c 4))
         (size (own-size c))
         (img (car (gimp-image-new (car size) (cadr size) RGB)))
         (converted (or (= precision PRECISION-U8-NON-LINEAR)   ; a new image's own
                        (gimp-image-convert-precision img precision)))
         (theirs (white-layer img "GIMP's stroke" size)) (ours (white-layer img "Wedgeline" size))
         (reference (shape-path img (own-reference shape)))
         (path (shape-path img shape)))
    (gimp-image-set-selected-paths img (vector path))
    (gimp-context-set-foreground '(0 0 0))
    (wl-stroke img ours width width 1 own-tolerance "color"
               (list-ref '("butt" "round" "square") cap) (list-ref '("miter" "round" "bevel") join)
               own-miter-limit (if (= aa 1) TRUE FALSE))
    (own-gimp-stroke c theirs reference)
    (own-measures img ours theirs)))

(define (measure c) (measure-at PRECISION-U8-LINEAR c))

(wl-test "equal widths paint what GIMP's own stroke paints"
  (lambda () (own-run-all measure "own-stroke.txt")))

(wl-test "every precision paints what GIMP's own stroke paints"
  (lambda ()
    (own-check-precisions measure-at
                          (list PRECISION-U8-NON-LINEAR PRECISION-U16-LINEAR
                                PRECISION-U32-NON-LINEAR PRECISION-HALF-LINEAR
                                PRECISION-FLOAT-NON-LINEAR PRECISION-DOUBLE-LINEAR))))

(wl-test "paths that turn back, hook or reach far off paint what GIMP's own stroke paints"
  (lambda () (own-run-all measure "turns.txt" own-turn-cases)))
