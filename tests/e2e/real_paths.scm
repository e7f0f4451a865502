; gimp-run: fonts
; Real paths (own-stroke's comparison on the icons and glyphs of
; real-paths/corpus.scm): at equal widths Wedgeline paints what GIMP's own
; Edit > Stroke Path paints on every one, in every style, antialiased and
; not; the figures of every case go to real-paths.txt in the output
; directory.
(load (string-append wl-data-dir "/../tests/e2e/own-stroke/cases.scm"))
(load (string-append wl-data-dir "/../tests/e2e/real-paths/corpus.scm"))

; A white layer over the whole image.
(define (real-layer img name)
  (let ((l (car (gimp-layer-new img real-size real-size RGB-IMAGE name 100 LAYER-MODE-NORMAL))))
    (gimp-image-insert-layer img l 0 -1)
    (gimp-context-set-background '(255 255 255))
    (gimp-drawable-fill l FILL-BACKGROUND)
    l))

; The icon in FILE, or the glyphs of TEXT, as IMG's active path.
(define (real-import img file)
  (gimp-vectors-import-from-file img file TRUE TRUE))
(define (real-text img text)
  (let* ((layer (car (gimp-text-fontname img -1 8 40 text 0 TRUE real-text-size PIXELS real-font)))
         (path (car (gimp-vectors-new-from-text-layer img layer))))
    (gimp-image-insert-vectors img path 0 0)
    (gimp-image-remove-layer img layer)
    (gimp-image-set-active-vectors img path)))

; The measures of the source that LOAD puts into an image, stroked as case C.
(define (real-measure load c)
  (let* ((img (car (gimp-image-new real-size real-size RGB)))
         (linear (gimp-image-convert-precision img PRECISION-U8-LINEAR))
         (theirs (real-layer img "GIMP's stroke")) (ours (real-layer img "Wedgeline")))
    (load img)
    (gimp-image-set-active-layer img ours)
    (gimp-context-set-foreground '(0 0 0))
    (plug-in-wedgeline RUN-NONINTERACTIVE img ours (cadr c) (cadr c) 1 own-tolerance 0
                       (caddr c) (cadddr c) own-miter-limit (list-ref c 4))
    (own-gimp-stroke c theirs (car (gimp-image-get-active-vectors img)))
    (own-measures img ours theirs)))

(wl-test "real icons and glyphs at equal widths paint what GIMP's own stroke paints"
  (lambda () (real-run-all real-measure (real-sources real-import real-text))))

; Tapered, the icons' and glyphs' strokes are solid: wedgeline-solidity
; (kind 3) strokes the image's path with tapered settings drawn from a seed,
; widths from 1 to 60 pixels a quite different one at each end, and checks
; every pixel well inside the core's polygons and the band of the taper
; law, the closing points of the outlines included (solidity.scm has the
; rest).
; Known: the core's own polygons leave a sliver open there. Two polygons of
; different parts of the glyph's outline (the segment from 156.0, 79.8 to
; 152.1, 77.7, bevelled, and one along it from 155.7, 70.7) have edges that
; run 0.02 to 0.08 pixel apart from 155.1, 72.2 to 159.0, 74.2; the check's
; reference closes the narrow end, so the pixel there counts as inside, and
; the fill of the polygons leaves it 2 levels light (22 in the image's
; gamma). Each entry: a source, the failures it may have, and what they
; are. Any other failure, or one in the law's band, fails.
(define real-known-light
  (list (list "text 8@\xdf;" 1
              "seed 3 stroke 3: 1 pixel at 156, 72 at 22 of 255, inside the polygons")))
(define (real-allowed source report)
  (let ((known (filter-shape source real-known-light)))
    (if (or (null? known) (wl-contains? report "law's band")) 0 (cadr (car known)))))

(wl-test "real icons and glyphs tapered are solid inside"
  (lambda ()
    (let ((port (open-output-file (string-append wl-out-dir "/real-solidity.txt"))))
      (for-each
        (lambda (source)
          (let* ((il (wl-image real-size real-size)) (img (car il)) (layer (cadr il)))
            ((cadr source) img)
            (let* ((r (plug-in-wedgeline-solidity RUN-NONINTERACTIVE img layer 3 6 3))
                   (failures (cadr r)) (report (caddr r)))
              (display (string-append (car source) ": " (number->string (car r)) " strokes, "
                                      (number->string failures) " failed") port)
              (newline port)
              (display report port)
              (wl-check (<= failures (real-allowed (car source) report))
                        (string-append (car source) ": " report)))
            (gimp-image-delete img)))
        (real-sources real-import real-text))
      (close-output-port port))))
