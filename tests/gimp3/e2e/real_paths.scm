; Real paths in GIMP 3 (the comparison of tests/e2e/real_paths.scm, on the
; icons of tests/e2e/real-paths/corpus.scm as GIMP 3's Debian has them): at
; equal widths Wedgeline paints what GIMP's own Edit > Stroke Path paints on
; every icon found, in every style, antialiased and not; the figures go to
; real-paths.txt in the output directory.
(load (string-append wl-data-dir "/../tests/e2e/own-stroke/cases.scm"))
(load (string-append wl-data-dir "/../tests/e2e/real-paths/corpus.scm"))

(define (real-layer img name)
  (let ((l (car (gimp-layer-new img name real-size real-size RGB-IMAGE 100 LAYER-MODE-NORMAL))))
    (gimp-image-insert-layer img l 0 -1)
    (gimp-drawable-fill l FILL-WHITE)
    l))

(define (real-measure file c)
  (let* ((img (car (gimp-image-new real-size real-size RGB)))
         (linear (gimp-image-convert-precision img PRECISION-U8-LINEAR))
         (theirs (real-layer img "GIMP's stroke")) (ours (real-layer img "Wedgeline"))
         (paths (car (gimp-image-import-paths-from-file img file TRUE TRUE))))
    (gimp-image-set-selected-paths img paths)
    (gimp-context-set-foreground '(0 0 0))
    (wl-stroke img ours (cadr c) (cadr c) 1 own-tolerance "color"
               (list-ref '("butt" "round" "square") (caddr c))
               (list-ref '("miter" "round" "bevel") (cadddr c))
               own-miter-limit (if (= 1 (list-ref c 4)) TRUE FALSE))
    (own-gimp-stroke c theirs (vector-ref paths 0))
    (own-measures img ours theirs)))

(wl-test "real icons at equal widths paint what GIMP's own stroke paints"
  (lambda () (real-run-all real-measure)))
