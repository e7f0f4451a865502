; gimp-run: fonts
; Real paths in GIMP 3 (the comparison of tests/e2e/real_paths.scm, on the
; icons and glyphs of tests/e2e/real-paths/corpus.scm as GIMP 3's Debian has
; them): at equal widths Wedgeline paints what GIMP's own Edit > Stroke Path
; paints on every one, in every style, antialiased and not; the figures go
; to real-paths.txt in the output directory.
(load (string-append wl-data-dir "/../tests/e2e/own-stroke/cases.scm"))
(load (string-append wl-data-dir "/../tests/e2e/real-paths/corpus.scm"))

(define (real-layer img name)
  (let ((l (car (gimp-layer-new img name real-size real-size RGB-IMAGE 100 LAYER-MODE-NORMAL))))
    (gimp-image-insert-layer img l 0 -1)
    (gimp-drawable-fill l FILL-WHITE)
    l))

; The icon in FILE, or the glyphs of TEXT, as IMG's selected path.
(define (real-import img file)
  (gimp-image-set-selected-paths img (car (gimp-image-import-paths-from-file img file TRUE TRUE))))
; GIMP 3 names the regular face "DejaVu Sans Book".
(define (real-text-font)
  (let ((book (string-append real-font " Book")))
    (let loop ((fonts (vector->list (car (gimp-fonts-get-list real-font)))))
      (cond ((null? fonts) (car (gimp-font-get-by-name real-font)))
            ((member (car (gimp-resource-get-name (car fonts))) (list real-font book))
             (car fonts))
            (else (loop (cdr fonts)))))))
(define (real-text img text)
  (let* ((layer (car (gimp-text-font img -1 8 40 text 0 TRUE real-text-size (real-text-font))))
         (path (car (gimp-path-new-from-text-layer img layer))))
    (gimp-image-insert-path img path 0 0)
    (gimp-image-remove-layer img layer)
    (gimp-image-set-selected-paths img (vector path))))

(define (real-measure load c)
  (let* ((img (car (gimp-image-new real-size real-size RGB)))
         (linear (gimp-image-convert-precision img PRECISION-U8-LINEAR))
         (theirs (real-layer img "GIMP's stroke")) (ours (real-layer img "Wedgeline")))
    (load img)
    (gimp-context-set-foreground '(0 0 0))
    (wl-stroke img ours (cadr c) (cadr c) 1 own-tolerance "color"
               (list-ref '("butt" "round" "square") (caddr c))
               (list-ref '("miter" "round" "bevel") (cadddr c))
               own-miter-limit (if (= 1 (list-ref c 4)) TRUE FALSE))
    (own-gimp-stroke c theirs (vector-ref (car (gimp-image-get-selected-paths img)) 0))
    (own-measures img ours theirs)))

(wl-test "real icons and glyphs at equal widths paint what GIMP's own stroke paints"
  (lambda () (real-run-all real-measure (real-sources real-import real-text))))
