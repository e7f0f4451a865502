; The tapered outline in real GIMP: what a non-interactive call paints, with
; the colour or the pattern, clipped to the user's selection, with soft or
; hard edges, and the selection afterwards.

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

; Start width 24, end width 4, linear: half widths of about 11.3 at x = 30
; and 2.6 at x = 170.
(define (stroke-taper img layer fill antialiased)
  (wl-stroke img layer 24 4 1 0.5 fill 0 0 10 antialiased))

; How many pixels of column X, from Y0 to Y1, have the colour C.
(define (count-in-column layer x y0 y1 c)
  (let loop ((y y0) (n 0))
    (if (> y y1) n
        (loop (+ y 1) (if (equal? c (wl-pixel layer x y)) (+ n 1) n)))))

(wl-test "paints the tapered outline with the foreground colour"
  (lambda ()
    (let* ((il (taper-image white)) (img (car il)) (layer (cadr il)))
      (stroke-taper img layer 0 1)
      (wl-check-equal red (wl-pixel layer 100 50) "on the centre line")
      (wl-check-equal red (wl-pixel layer 30 41) "9 pixels off, near the wide start")
      (wl-check-equal red (wl-pixel layer 170 51) "1 pixel off, near the narrow end")
      (wl-check-equal white (wl-pixel layer 170 55) "5 pixels off, near the narrow end")
      (wl-check-equal white (wl-pixel layer 30 64) "14 pixels off, near the start")
      (wl-check-equal white (wl-pixel layer 10 50) "before the butt start")
      (wl-check-equal white (wl-pixel layer 190 50) "past the butt end")
      (let ((start (count-in-column layer 30 30 70 red))
            (end   (count-in-column layer 170 30 70 red)))
        (wl-check (and (>= start 20) (<= start 24))
                  (string-append "full width at x 30: " (number->string start)))
        (wl-check (and (>= end 3) (<= end 7))
                  (string-append "full width at x 170: " (number->string end))))
      (wl-check-equal 1 (car (gimp-selection-is-empty img)) "nothing selected afterwards"))))

(wl-test "every stroke of the path, joins and caps included"
  (lambda ()
    (let* ((il (wl-image 200 100)) (img (car il)) (layer (cadr il)))
      (gimp-context-set-foreground red)
      (let ((vectors (wl-path img '((20 20) (100 20) (100 80)) #f)))
        (wl-add-stroke vectors '((140 20) (180 80)) #f))
      ; Width 16 throughout, round caps, miter joins.
      (wl-stroke img layer 16 16 1 0.5 0 1 0 10 1)
      (wl-check-equal red (wl-pixel layer 106 14) "the miter's outer corner")
      (wl-check-equal red (wl-pixel layer 14 20) "round cap before the first anchor")
      (wl-check-equal white (wl-pixel layer 8 20) "past the round cap's reach")
      (wl-check-equal red (wl-pixel layer 160 50) "the second stroke"))))

(wl-test "a non-zero fill paints the pattern"
  (lambda ()
    ; The only pattern of a GIMP without data is plain white.
    (let* ((il (taper-image black)) (img (car il)) (layer (cadr il)))
      (stroke-taper img layer 1 1)
      (wl-check-equal white (wl-pixel layer 100 50) "pattern on the centre line")
      (wl-check-equal white (wl-pixel layer 30 41) "pattern near the wide start")
      (wl-check-equal black (wl-pixel layer 30 64) "outside left alone"))))

(wl-test "clipped to the user's selection, which comes back"
  (lambda ()
    (let* ((il (taper-image white)) (img (car il)) (layer (cadr il)))
      ; The upper half of the image, down to y 50.
      (gimp-image-select-rectangle img CHANNEL-OP-REPLACE 0 0 200 50)
      (stroke-taper img layer 0 1)
      (wl-check-equal red (wl-pixel layer 30 42) "inside the selection")
      (wl-check-equal white (wl-pixel layer 30 58) "outside the selection")
      (wl-check-equal '(1 0 0 200 50) (gimp-selection-bounds img) "selection restored")
      (wl-check-equal 255 (car (gimp-selection-value img 100 25)) "fully selected inside")
      (wl-check-equal 0 (car (gimp-selection-value img 100 75)) "unselected outside"))))

(define (partial-alpha-pixels antialiased)
  ; How many pixels have an alpha neither 0 nor full after a stroke on a
  ; transparent layer along a slanted path, whose edges cover pixels partly.
  (let* ((img (car (gimp-image-new 200 100 RGB)))
         (layer (car (gimp-layer-new img 200 100 RGBA-IMAGE "clear" 100 LAYER-MODE-NORMAL))))
    (gimp-image-insert-layer img layer 0 0)
    (gimp-drawable-fill layer FILL-TRANSPARENT)
    (gimp-context-set-foreground red)
    (wl-path img '((15 20) (185 83)) #f)
    (stroke-taper img layer 0 antialiased)
    (wl-check (= 255 (cadddr (wl-pixel layer 100 51))) "painted on the centre line")
    ; Bins of alpha 2 to 253 out of 255.
    (list-ref (gimp-drawable-histogram layer HISTOGRAM-ALPHA 0.01 0.99) 4)))

(wl-test "hard edges when antialiasing is off"
  (lambda ()
    (let ((soft (partial-alpha-pixels 1))
          (hard (partial-alpha-pixels 0)))
      (wl-check (> soft 100) (string-append "antialiased edge pixels: " (number->string soft)))
      (wl-check (= hard 0) (string-append "partly covered pixels without antialiasing: "
                                          (number->string hard))))))
