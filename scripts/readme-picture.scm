; The README's pictures: a few paths stroked with different exponents, caps
; and joins, each labelled; each exponent strokes a wave and a straight
; line; and the two taper shapes side by side, on a wave and on a glyph's
; outline. Run by scripts/make-readme-picture.sh through tests/e2e/gimp-run,
; which loads tests/e2e/lib.scm first; the pictures go to wl-out-dir as
; wedgeline-examples.png and wedgeline-shapes.png.

(define picture-width 900)
(define picture-height 660)

; A path of one stroke through CONTROLS, a list of anchors given as
; (in-x in-y x y out-x out-y), made the active path.
(define (curve-path img controls)
  (let* ((vectors (car (gimp-vectors-new img "example")))
         (coords (apply append controls)))
    (gimp-image-insert-vectors img vectors 0 0)
    (gimp-vectors-stroke-new-from-points vectors 0 (length coords)
                                         (list->vector coords) FALSE)
    (gimp-image-set-active-vectors img vectors)
    vectors))

; A wave from (X, Y) 200 wide, with real handles.
(define (wave x y)
  (list (list (- x 30) (+ y 30) x y (+ x 30) (- y 30))
        (list (+ x 70) (- y 40) (+ x 100) (- y 40) (+ x 130) (- y 40))
        (list (+ x 160) (+ y 40) (+ x 200) (+ y 10) (+ x 240) (- y 20))))

(define (polyline points)
  (map (lambda (p) (list (car p) (cadr p) (car p) (cadr p) (car p) (cadr p))) points))

; A text layer of its own; the picture is flattened before it is saved.
(define (label img text x y)
  (gimp-text-fontname img -1 x y text 0 TRUE 17 PIXELS "Sans"))

; Strokes CONTROLS on LAYER: start and end width, exponent, cap, join.
(define (stroke-path img layer controls ws we ex cap join)
  (curve-path img controls)
  (plug-in-wedgeline RUN-NONINTERACTIVE img layer ws we ex 0.25 0 cap join 10 1))

; The same, labelled with TEXT at (TX, TY).
(define (example img layer controls ws we ex cap join text tx ty)
  (stroke-path img layer controls ws we ex cap join)
  (label img text tx ty))

(wl-test "README picture"
  (lambda ()
    (gimp-fonts-refresh)
    (let* ((il (wl-image picture-width picture-height)) (img (car il)) (layer (cadr il)))
      (gimp-context-set-foreground '(60 60 60))
      (label img "Exponent: the same wave and line, 24 to 2 pixels wide" 20 12)

      (gimp-context-set-foreground '(30 60 140))
      (for-each
        (lambda (x ex text)
          (stroke-path img layer (wave x 110) 24 2 ex 1 1)
          (example img layer (polyline (list (list (+ x 10) 175) (list (+ x 210) 175)))
                   24 2 ex 0 0 text (+ x 30) 205))
        '(20 240 460 680) '(0.5 1 2 4)
        '("exponent 0.5" "exponent 1" "exponent 2" "exponent 4"))

      (gimp-context-set-foreground '(60 60 60))
      (label img "Caps: 36 to 12 pixels wide, exponent 1" 20 255)
      (gimp-context-set-foreground '(150 40 30))
      (example img layer (polyline '((60 325) (250 325))) 36 12 1 0 0 "butt" 130 360)
      (example img layer (polyline '((360 325) (550 325))) 36 12 1 1 0 "round" 425 360)
      (example img layer (polyline '((660 325) (850 325))) 36 12 1 2 0 "square" 720 360)

      (gimp-context-set-foreground '(60 60 60))
      (label img "Joins: 26 to 8 pixels wide, exponent 1" 20 405)
      (gimp-context-set-foreground '(30 110 60))
      (example img layer (polyline '((40 580) (110 470) (180 580) (250 470))) 26 8 1 0 0
               "miter" 115 615)
      (example img layer (polyline '((340 580) (410 470) (480 580) (550 470))) 26 8 1 0 1
               "round" 415 615)
      (example img layer (polyline '((640 580) (710 470) (780 580) (850 470))) 26 8 1 0 2
               "bevel" 715 615)

      (let ((flat (car (gimp-image-flatten img))))
        (wl-save-png img flat "wedgeline-examples.png")))))

; The taper shapes: each column one shape, on a wave and on the outline of
; a glyph, each closed contour of which is a stroke of its own.
(define (shaped-stroke img layer ws we ex cap join shape)
  (plug-in-wedgeline-shaped RUN-NONINTERACTIVE img layer ws we ex 0.25 0 cap join 10 1 shape))

; The outline of TEXT at (X, Y), SIZE pixels high, as the active path.
(define (glyph-path img text x y size)
  (let* ((text-layer (car (gimp-text-fontname img -1 x y text 0 TRUE size PIXELS "Sans Bold")))
         (vectors (car (gimp-vectors-new-from-text-layer img text-layer))))
    (gimp-image-insert-vectors img vectors 0 0)
    (gimp-image-set-active-vectors img vectors)
    (gimp-image-remove-layer img text-layer)
    vectors))

(wl-test "README picture of the taper shapes"
  (lambda ()
    (gimp-fonts-refresh)
    (let* ((il (wl-image 900 520)) (img (car il)) (layer (cadr il)))
      (gimp-context-set-foreground '(60 60 60))
      (label img "Taper shape: toward the end, and both ends (thin at both, full in the middle)"
             20 12)
      (for-each
        (lambda (x shape text colour)
          (gimp-context-set-foreground '(60 60 60))
          (label img text (+ x 150) 48)
          (gimp-context-set-foreground colour)
          (curve-path img (wave (+ x 70) 130))
          (shaped-stroke img layer 24 2 2 1 1 shape)
          (glyph-path img "&S" (+ x 60) 200 240)
          (shaped-stroke img layer 9 1 2 1 1 shape))
        '(20 470) '(0 1) '("toward the end" "both ends") '((30 60 140) (150 40 30)))
      (gimp-context-set-foreground '(60 60 60))
      (label img "the wave 24 to 2 pixels wide, and the outline of a glyph 9 to 1, exponent 2"
             20 482)
      (let ((flat (car (gimp-image-flatten img))))
        (wl-save-png img flat "wedgeline-shapes.png")))))
