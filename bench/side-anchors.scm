; The anchors of bench_path's forms, added to the stroke of side-path: the
; first moves there, every later one is reached by a cubic from the one
; before (its outgoing handle, this one's incoming handle, this anchor).
; The loader first defines side-moveto and side-cubicto as its GIMP's
; procedures for a new stroke and a cubic segment.
(define side-path 0)
(define side-stroke -1)
(define side-out '())
(define (side-anchors l)
  (if (pair? l)
      (let ((in-x (car l)) (in-y (cadr l)) (x (caddr l)) (y (cadddr l))
            (out (list (list-ref l 4) (list-ref l 5))))
        (if (< side-stroke 0)
            (set! side-stroke (car (side-moveto side-path x y)))
            (side-cubicto side-path side-stroke (car side-out) (cadr side-out) in-x in-y x y))
        (set! side-out out)
        (side-anchors (list-tail l 6)))))
