; The README's picture: a few paths stroked with different exponents, caps
; and joins, each labelled. Run by scripts/make-readme-picture.sh through
; tests/e2e/gimp-run, which loads tests/e2e/lib.scm first; the picture goes
; to wl-out-dir as wedgeline-examples.png.

(define picture-width 900)
(define picture-height 620)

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
(define (example img layer controls ws we ex cap join text tx ty)
  (curve-path img controls)
  (plug-in-wedgeline RUN-NONINTERACTIVE img layer ws we ex 0.25 0 cap join 10 1)
  (label img text tx ty))

(wl-test "README picture"
  (lambda ()
    (gimp-fonts-refresh)
    (let* ((il (wl-image picture-width picture-height)) (img (car il)) (layer (cadr il)))
      (gimp-context-set-foreground '(60 60 60))
      (label img "Exponent: the same wave, 24 to 2 pixels wide" 20 12)

      (gimp-context-set-foreground '(30 60 140))
      (example img layer (wave 20 110) 24 2 0.5 1 1 "exponent 0.5" 50 170)
      (example img layer (wave 240 110) 24 2 1 1 1 "exponent 1" 270 170)
      (example img layer (wave 460 110) 24 2 2 1 1 "exponent 2" 490 170)
      (example img layer (wave 680 110) 24 2 4 1 1 "exponent 4" 710 170)

      (gimp-context-set-foreground '(60 60 60))
      (label img "Caps: 36 to 12 pixels wide, exponent 1" 20 215)
      (gimp-context-set-foreground '(150 40 30))
      (example img layer (polyline '((60 285) (250 285))) 36 12 1 0 0 "butt" 130 320)
      (example img layer (polyline '((360 285) (550 285))) 36 12 1 1 0 "round" 425 320)
      (example img layer (polyline '((660 285) (850 285))) 36 12 1 2 0 "square" 720 320)

      (gimp-context-set-foreground '(60 60 60))
      (label img "Joins: 26 to 8 pixels wide, exponent 1" 20 365)
      (gimp-context-set-foreground '(30 110 60))
      (example img layer (polyline '((40 540) (110 430) (180 540) (250 430))) 26 8 1 0 0
               "miter" 115 575)
      (example img layer (polyline '((340 540) (410 430) (480 540) (550 430))) 26 8 1 0 1
               "round" 415 575)
      (example img layer (polyline '((640 540) (710 430) (780 540) (850 430))) 26 8 1 0 2
               "bevel" 715 575)

      (let ((flat (car (gimp-image-flatten img))))
        (wl-save-png img flat "wedgeline-examples.png")))))
