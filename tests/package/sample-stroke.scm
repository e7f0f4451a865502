; The stroke of the sample that installed.scm and installed-gimp3.scm make,
; as scripts/demo does: from 24 to 2 pixels, round caps and joins, in
; stroke-colour. The path's two strokes start at (60, 260) and (120, 320),
; where the line is 24 pixels wide.

(define stroke-colour '(40 40 120))

; Checks LAYER's pixels at the starts of the strokes: of stroke-colour when
; STROKED, of another colour before the stroke.
(define (check-stroke-starts layer stroked)
  (for-each
    (lambda (p)
      (let ((pixel (wl-pixel layer (car p) (cadr p))))
        (if stroked
            (wl-check-equal stroke-colour pixel
                            (string-append "the pixel at " (wl->string p)))
            (wl-check (not (equal? stroke-colour pixel))
                      (string-append "the sample is already stroke-coloured at "
                                     (wl->string p))))))
    '((60 260) (120 320))))
