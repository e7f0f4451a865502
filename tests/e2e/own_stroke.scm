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

(define (measure c)
  (let* ((shape (car c)) (width (cadr c)) (cap (caddr c)) (join (cadddr c)) (aa (list-ref c 4))
         (size (own-size c))
         (img (car (gimp-image-new (car size) (cadr size) RGB)))
         (linear (gimp-image-convert-precision img PRECISION-U8-LINEAR))
         (theirs (white-layer img "GIMP's stroke" size)) (ours (white-layer img "Wedgeline" size))
         (path (car (gimp-vectors-new img "shape")))
         (coords (apply append (cddr shape))))
    (gimp-image-insert-vectors img path 0 0)
    (gimp-vectors-stroke-new-from-points path 0 (length coords) (list->vector coords)
                                         (if (cadr shape) TRUE FALSE))
    (gimp-image-set-active-vectors img path)
    (gimp-context-set-foreground '(0 0 0))
    (plug-in-wedgeline RUN-NONINTERACTIVE img ours width width 1 own-tolerance 0 cap join
                       own-miter-limit aa)
    (own-gimp-stroke c theirs path)
    (own-measures img ours theirs)))

(wl-test "equal widths paint what GIMP's own stroke paints"
  (lambda () (own-run-all measure "own-stroke.txt")))

(wl-test "paths that turn back, hook or reach far off paint what GIMP's own stroke paints"
  (lambda () (own-run-all measure "turns.txt" own-turn-cases)))
