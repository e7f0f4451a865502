; The union in real GIMP: wide antialiased strokes come out solid, and the
; selection is the union of the core's polygons. The reference is the
; test-only plug-in wedgeline-each-polygon, which selects the same polygons
; one free-select at a time, as the driver did before the union.
;
; GIMP's scan conversion samples a pixel row 15 times where an edge starts
; or ends in it, and once otherwise; within one selection, an outline's
; vertices thus change how another's edges in the same rows are sampled. So
; the outline of separate strokes, selected at once, matches their polygons
; selected one at a time to within 1/15 of a pixel's coverage, not exactly.

(define black '(0 0 0))
(define sampling (/ 255 15))

; A white layer of the image's size, on top.
(define (white-layer img name)
  (let ((l (car (gimp-layer-new img (car (gimp-image-width img)) (car (gimp-image-height img))
                                RGB-IMAGE name 100 LAYER-MODE-NORMAL))))
    (gimp-image-insert-layer img l 0 -1)
    (gimp-context-set-background '(255 255 255))
    (gimp-drawable-fill l FILL-BACKGROUND)
    l))

; A W x H image with a path of STROKES (vectors of control points, open),
; and two white layers: (image union-layer reference-layer path).
(define (strokes-image w h strokes)
  (let* ((img (car (gimp-image-new w h RGB)))
         (linear (gimp-image-convert-precision img PRECISION-U8-LINEAR))
         (reference (white-layer img "each polygon"))
         (union (white-layer img "union"))
         (path (car (gimp-vectors-new img "strokes"))))
    (gimp-image-insert-vectors img path 0 0)
    (for-each (lambda (s) (gimp-vectors-stroke-new-from-points path 0 (vector-length s) s FALSE))
              strokes)
    (gimp-image-set-active-vectors img path)
    (gimp-context-set-foreground black)
    (list img union reference path)))

; Paints the union on one layer and the reference on the other, with the
; settings S (the nine of the procedure).
(define (paint-both set-up s)
  (let ((img (car set-up)))
    (apply plug-in-wedgeline RUN-NONINTERACTIVE img (cadr set-up) s)
    (plug-in-wedgeline-each-polygon RUN-NONINTERACTIVE img (caddr set-up) 9 (list->vector s))))

; How many pixels of LAYER within the selection (all of the image when
; nothing is selected) have a value at or above LEVEL (0 to 255). GIMP
; rounds the range's ends to its 256 bins.
(define (pixels-from layer level)
  (list-ref (gimp-drawable-histogram layer HISTOGRAM-VALUE (/ level 255) 1.0) 4))

; How many pixels TOP is darker than BOTTOM in, by more than BY steps of
; 1/255: BOTTOM - TOP, merged into a copy.
(define (darker-by img bottom top by)
  (let* ((b (car (gimp-layer-copy bottom FALSE))) (t (car (gimp-layer-copy top FALSE))))
    (gimp-image-insert-layer img b 0 0)
    (gimp-image-insert-layer img t 0 0)
    (gimp-layer-set-mode t LAYER-MODE-SUBTRACT-LEGACY)
    (let* ((m (car (gimp-image-merge-down img t CLIP-TO-IMAGE)))
           (n (pixels-from m (+ (floor by) 1))))
      (gimp-image-remove-layer img m)
      n)))

; How many pixels of LAYER within the selection have a value below LEVEL.
(define (pixels-below layer level)
  (list-ref (gimp-drawable-histogram layer HISTOGRAM-VALUE 0.0 (/ (- level 1) 255)) 4))

; Selects what LAYER has painted (every pixel not white).
(define (select-painted img layer)
  (gimp-image-select-color img CHANNEL-OP-REPLACE layer '(255 255 255))
  (gimp-selection-invert img))

; Curves that the plain union of their polygons leaves cracked, 40 pixels
; wide, across a 400 x 300 image: one cubic each.
(define cracked-curves
  (list (vector 30 150 30 150 120 20 280 280 370 150 370 150)
        (vector 50 50 50 50 350 80 50 220 350 250 350 250)))
(define caps-and-joins '((0 0) (1 1) (2 2) (0 1) (1 2) (2 0)))

(wl-test "wide antialiased strokes are solid with every cap and join"
  (lambda ()
    (for-each
      (lambda (curve)
        (for-each
          (lambda (cj)
            (let* ((set-up (strokes-image 400 300 (list curve)))
                   (img (car set-up)) (union (cadr set-up)) (reference (caddr set-up))
                   (what (wl->string (list (vector-ref curve 2) (vector-ref curve 3) 'cap-join cj))))
              (paint-both set-up (list 40 40 1 0.5 0 (car cj) (cadr cj) 10 1))
              ; 3 pixels or more inside: exactly the fill colour.
              (select-painted img union)
              (gimp-selection-shrink img 3)
              (wl-check (= 0 (pixels-from union 1))
                        (string-append what ": pixels 3 inside lighter than the fill: "
                                       (number->string (pixels-from union 1))))
              ; The same polygons selected one at a time leave seams there,
              ; along the edges they share: the union is fuller on them.
              (wl-check (< 0 (pixels-from reference 1))
                        (string-append what ": no seam 3 inside the polygons selected one at a time"))
              ; Clearly outside every polygon (2 pixels off what the polygons
              ; paint one at a time): untouched.
              (select-painted img reference)
              (gimp-selection-grow img 2)
              (gimp-selection-invert img)
              (wl-check (= 0 (pixels-below union 255))
                        (string-append what ": pixels painted outside the polygons: "
                                       (number->string (pixels-below union 255))))
              (gimp-selection-none img)))
          caps-and-joins))
      cracked-curves)))

; Separate strokes of one polygon each (butt or square caps, two anchors):
; nothing overlaps, and the union is their polygons. A stroke whose width
; changes sign is one polygon that crosses itself: both lobes count.
(define separate-strokes
  (list (vector 30 50 30 50 30 50 100 60 100 60 100 60)
        (vector 150 50 150 50 150 50 250 80 250 80 250 80)
        (vector 30 200 30 200 30 200 50 280 50 280 50 280)
        (vector 300 120 300 120 300 120 380 270 380 270 380 270)))

(wl-test "the selection is the union of the polygons"
  (lambda ()
    (for-each
      (lambda (case)
        (let* ((set-up (strokes-image 400 300 (cadr case)))
               (img (car set-up)) (union (cadr set-up)) (reference (caddr set-up))
               (separate (cadddr case)))
          (paint-both set-up (caddr case))
          ; Every polygon is in the union: nothing of them a pixel off it.
          (select-painted img union)
          (gimp-selection-grow img 1)
          (gimp-selection-invert img)
          (wl-check (or (= 1 (car (gimp-selection-is-empty img))) (= 0 (pixels-below reference 255)))
                    (string-append (car case) ": polygons' pixels off the union: "
                                   (number->string (pixels-below reference 255))))
          (gimp-selection-none img)
          ; Nothing overlaps: the same pixels, to the scan conversion's
          ; sampling; SEPARATE is how many may differ all the same.
          (if separate
              (for-each
                (lambda (order)
                  (let ((n (darker-by img (car order) (cadr order) sampling)))
                    (wl-check (<= n separate) (string-append (car case) ": pixels apart: "
                                                             (number->string n)))))
                (list (list union reference) (list reference union))))))
      (list
        (list "a curve, butt caps, miter joins" cracked-curves '(40 40 1 0.5 0 0 0 10 1) #f)
        (list "a curve, round caps and joins" cracked-curves '(40 20 2 0.5 0 1 1 10 1) #f)
        (list "separate strokes, butt caps" separate-strokes '(40 40 1 0.5 0 0 0 10 1) 0)
        (list "separate strokes, square caps" separate-strokes '(30 10 1 0.5 0 2 0 10 1) 0)
        (list "separate strokes, the width changing sign" separate-strokes
              '(30 -30 1 0.5 0 0 0 10 1) 0)
        ; Hard edges, both selected without antialiasing: a pixel whose
        ; centre lies within 1/256 pixel of an edge that a band line cuts
        ; (the cut point is rounded to that) may go either way, one pixel
        ; of these strokes.
        (list "separate strokes, hard edges" separate-strokes '(30 10 1 0.5 0 0 0 10 0) 2)))))

(wl-test "the outline's path leaves no trace and the tool options stay"
  (lambda ()
    (let* ((set-up (strokes-image 400 300 cracked-curves))
           (img (car set-up)) (path (cadddr set-up))
           (other (car (gimp-vectors-new img "other"))))
      (gimp-image-insert-vectors img other 0 -1)
      (gimp-image-set-active-vectors img path)
      (gimp-context-set-antialias FALSE)
      (gimp-context-set-feather TRUE)
      (gimp-context-set-feather-radius 7 7)
      (let ((paths (gimp-image-get-vectors img)))
        (wl-stroke img (cadr set-up) 40 40 1 0.5 0 1 1 10 1)
        (wl-check-equal paths (gimp-image-get-vectors img) "the image's paths")
        (wl-check-equal path (car (gimp-image-get-active-vectors img)) "the active path")
        (wl-check-equal '(0 1 7.0 7.0)
                        (list (car (gimp-context-get-antialias)) (car (gimp-context-get-feather))
                              (car (gimp-context-get-feather-radius))
                              (cadr (gimp-context-get-feather-radius)))
                        "antialias, feather and its radius")
        ; Nor does the feathering of the tool options reach the stroke.
        (gimp-context-set-feather FALSE)
        (wl-stroke img (caddr set-up) 40 40 1 0.5 0 1 1 10 1)
        (let ((differ (list (darker-by img (cadr set-up) (caddr set-up) 0)
                            (darker-by img (caddr set-up) (cadr set-up) 0))))
          (wl-check (equal? '(0 0) (map inexact->exact differ))
                    (string-append "pixels that differ from the stroke without feathering, "
                                   "either way: " (wl->string differ))))))))
