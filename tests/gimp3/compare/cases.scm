; The strokes that both plug-ins paint for the comparison, as plain data:
; (name width height selection strokes settings)
;   selection  #f, or (x y w h): a rectangle selected before the run
;   strokes    ((closed anchor ...) ...), an anchor (in-x in-y x y out-x out-y)
;   settings   (width-start width-end exponent tolerance fill cap join
;               miter-limit antialiased), the values of the 2.10 call: fill,
;               cap and join as numbers, antialiased 0 or 1
(define (corner x y) (list x y x y x y))

(define compare-cases
  (list
    (list "wave" 240 120 #f
          (list (list #f (list 0 90 20 60 50 30) (list 90 20 120 20 150 20)
                      (list 180 100 220 70 240 40)))
          '(24 2 1.5 0.25 0 1 1 10 1))
    (list "zigzag-miter" 240 120 #f
          (list (list #f (corner 20 100) (corner 80 20) (corner 140 100) (corner 200 20)))
          '(26 8 1 0.5 0 0 0 10 1))
    (list "square-bevel" 240 120 #f
          (list (list #f (corner 30 90) (corner 120 30) (corner 210 90)))
          '(20 20 1 0.5 0 2 2 10 1))
    (list "closed-round" 200 200 #f
          (list (list #t (corner 40 40) (corner 160 40) (corner 160 160) (corner 40 160)))
          '(12 4 2 0.5 0 0 1 10 1))
    (list "two-strokes-hard" 240 120 #f
          (list (list #f (corner 20 30) (corner 220 40))
                (list #f (list 20 110 40 90 60 70) (list 120 60 180 90 220 100)))
          '(16 3 4 0.5 0 1 0 10 0))
    (list "clipped" 240 120 '(60 0 120 80)
          (list (list #f (corner 20 60) (corner 220 60)))
          '(40 10 1 0.5 0 1 1 10 1))))
