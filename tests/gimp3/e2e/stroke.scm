; The tapered outline in real GIMP 3: what a non-interactive call paints,
; with every choice of fill, cap and join, with soft or hard edges.

(define red   '(200 0 0))
(define white '(255 255 255))
(define black '(0 0 0))

; A 200 x 100 image of BACKGROUND with a path from (20, 50) to (180, 50).
(define (taper-image background)
  (let* ((il (wl-image 200 100)) (img (car il)) (layer (cadr il)))
    (gimp-context-set-background background)
    (gimp-drawable-fill layer FILL-BACKGROUND)
    (gimp-context-set-foreground red)
    (wl-path img '((20 50) (180 50)) #f)
    il))

; How many pixels of column X, from Y0 to Y1, have the colour C.
(define (count-in-column layer x y0 y1 c)
  (let loop ((y y0) (n 0))
    (if (> y y1) n
        (loop (+ y 1) (if (equal? c (wl-pixel layer x y)) (+ n 1) n)))))

(wl-test "paints the tapered outline with the foreground colour"
  (lambda ()
    (let* ((il (taper-image white)) (img (car il)) (layer (cadr il)))
      ; Start width 24, end width 4, linear: half widths of about 11.3 at
      ; x = 30 and 2.6 at x = 170.
      (wl-stroke img layer 24.0 4.0 1.0 0.5 "color" "butt" "miter" 10.0 TRUE)
      (wl-check-equal red (wl-pixel layer 100 50) "on the centre line")
      (wl-check-equal red (wl-pixel layer 30 41) "9 pixels off, near the wide start")
      (wl-check-equal white (wl-pixel layer 170 55) "5 pixels off, near the narrow end")
      (wl-check-equal white (wl-pixel layer 10 50) "before the butt start")
      (wl-check-equal white (wl-pixel layer 190 50) "past the butt end")
      (let ((start (count-in-column layer 30 30 70 red))
            (end   (count-in-column layer 170 30 70 red)))
        (wl-check (and (>= start 20) (<= start 24))
                  (string-append "full width at x 30: " (number->string start)))
        (wl-check (and (>= end 3) (<= end 7))
                  (string-append "full width at x 170: " (number->string end))))
      (wl-check-equal '(1) (gimp-selection-is-empty img) "nothing selected afterwards"))))

(wl-test "every choice of cap and join reaches the stroke"
  (lambda ()
    ; Width 16 throughout on a corner from (20, 20) over (100, 20) down to
    ; (100, 80). Each case: cap, join, then points that must be painted and
    ; points that must not.
    (for-each
      (lambda (case)
        (let* ((il (wl-image 200 100)) (img (car il)) (layer (cadr il)))
          (gimp-context-set-foreground red)
          (wl-path img '((20 20) (100 20) (100 80)) #f)
          (wl-stroke img layer 16.0 16.0 1.0 0.5 "color" (car case) (cadr case) 10.0 TRUE)
          (for-each (lambda (p)
                      (wl-check-equal red (wl-pixel layer (car p) (cadr p))
                                      (string-append (car case) " " (cadr case) " painted at "
                                                     (wl->string p))))
                    (caddr case))
          (for-each (lambda (p)
                      (wl-check-equal white (wl-pixel layer (car p) (cadr p))
                                      (string-append (car case) " " (cadr case) " blank at "
                                                     (wl->string p))))
                    (cadddr case))))
      ; The corner's outer tip is (108, 12); the bevel cuts from (100, 12)
      ; to (108, 20), a round join keeps within 8 of (100, 20).
      (list (list "butt"   "miter" '((107 13) (22 20))  '((16 20) (100 84)))
            (list "round"  "bevel" '((14 20) (100 85))  '((107 13) (8 20) (100 92)))
            (list "square" "round" '((14 14) (106 86))  '((107 13)))))))

(wl-test "a pattern fill paints the pattern"
  (lambda ()
    ; The only pattern of a GIMP without data is plain white.
    (let* ((il (taper-image black)) (img (car il)) (layer (cadr il)))
      (wl-stroke img layer 24.0 4.0 1.0 0.5 "pattern" "butt" "miter" 10.0 TRUE)
      (wl-check-equal white (wl-pixel layer 100 50) "pattern on the centre line")
      (wl-check-equal black (wl-pixel layer 30 64) "outside left alone"))))

(wl-test "antialiased edges are soft, hard ones are not"
  (lambda ()
    ; A slanted line has edge pixels partly covered.
    (define (partial-pixels antialiased)
      (let* ((il (wl-image 100 100)) (img (car il)) (layer (cadr il)))
        (gimp-context-set-foreground black)
        (wl-path img '((10 20) (90 70)) #f)
        (wl-stroke img layer 12.0 12.0 1.0 0.5 "color" "butt" "miter" 10.0 antialiased)
        (let loop ((y 0) (n 0))
          (if (= y 100) n
              (loop (+ y 1)
                    (let ((v (car (wl-pixel layer 50 y))))
                      (if (and (> v 0) (< v 255)) (+ n 1) n)))))))
    (wl-check (> (partial-pixels TRUE) 0) "antialiased: some grey edge pixels")
    (wl-check-equal 0 (partial-pixels FALSE) "hard: no grey pixels")))
