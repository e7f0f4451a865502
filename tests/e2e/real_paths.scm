; Real paths (own-stroke's comparison on the icons of real-paths/corpus.scm):
; at equal widths Wedgeline paints what GIMP's own Edit > Stroke Path
; paints on every icon found, in every style, antialiased and not; the
; figures of every case go to real-paths.txt in the output directory.
(load (string-append wl-data-dir "/../tests/e2e/own-stroke/cases.scm"))
(load (string-append wl-data-dir "/../tests/e2e/real-paths/corpus.scm"))

; A white layer over the whole image.
(define (real-layer img name)
  (let ((l (car (gimp-layer-new img real-size real-size RGB-IMAGE name 100 LAYER-MODE-NORMAL))))
    (gimp-image-insert-layer img l 0 -1)
    (gimp-context-set-background '(255 255 255))
    (gimp-drawable-fill l FILL-BACKGROUND)
    l))

; The measures of the icon in FILE stroked with style (width cap join) and
; antialiasing AA, as case C.
(define (real-measure file c)
  (let* ((img (car (gimp-image-new real-size real-size RGB)))
         (linear (gimp-image-convert-precision img PRECISION-U8-LINEAR))
         (theirs (real-layer img "GIMP's stroke")) (ours (real-layer img "Wedgeline")))
    (gimp-vectors-import-from-file img file TRUE TRUE)
    (gimp-context-set-foreground '(0 0 0))
    (plug-in-wedgeline RUN-NONINTERACTIVE img ours (cadr c) (cadr c) 1 own-tolerance 0
                       (caddr c) (cadddr c) own-miter-limit (list-ref c 4))
    (own-gimp-stroke c theirs (car (gimp-image-get-active-vectors img)))
    (own-measures img ours theirs)))

(wl-test "real icons at equal widths paint what GIMP's own stroke paints"
  (lambda () (real-run-all real-measure)))

; Tapered, the icons' strokes are solid: wedgeline-solidity (kind 3) strokes
; the image's path with tapered settings drawn from a seed, widths from 1
; to 60 pixels a quite different one at each end, and checks every pixel
; well inside the core's polygons and the band of the taper law, the
; closing points of the outlines included (solidity.scm has the rest).
(wl-test "real icons tapered are solid inside"
  (lambda ()
    (let ((port (open-output-file (string-append wl-out-dir "/real-solidity.txt"))))
      (for-each
        (lambda (name)
          (let ((file (real-icon-file name)))
            (if file
                (let* ((il (wl-image real-size real-size)) (img (car il)) (layer (cadr il)))
                  (gimp-vectors-import-from-file img file TRUE TRUE)
                  (let* ((r (plug-in-wedgeline-solidity RUN-NONINTERACTIVE img layer 3 6 3))
                         (failures (cadr r)) (report (caddr r)))
                    (display (string-append name ": " (number->string (car r)) " strokes, "
                                            (number->string failures) " failed") port)
                    (newline port)
                    (display report port)
                    (wl-check (= failures 0) (string-append name ": " report)))
                  (gimp-image-delete img)))))
        real-icons)
      (close-output-port port))))
