; The run as GIMP 3 calls it: non-interactively with the values passed, with
; the last values GIMP keeps for the plug-in (the defaults when it has none),
; and the refusals of what cannot be stroked.

(define black '(0 0 0))
(define white '(255 255 255))

; A white 200 x 100 image with a horizontal path through its middle, from
; (10, 50) to (190, 50), black foreground.
(define (line-image)
  (let* ((il (wl-image 200 100)) (img (car il)))
    (gimp-context-set-foreground black)
    (wl-path img '((10 50) (190 50)) #f)
    il))

; The half width painted at column X: how many pixels below the centre
; line are more than half dark.
(define (half-width layer x)
  (let loop ((d 0))
    (if (and (< d 50) (< (car (wl-pixel layer x (+ 50 d))) 128)) (loop (+ d 1)) d)))

; The half widths along the line, every 8 pixels.
(define (profile layer)
  (let loop ((x 12) (acc '()))
    (if (> x 188) (reverse acc) (loop (+ x 8) (cons (half-width layer x) acc)))))

(define (last-values-run img layer)
  (plug-in-wedgeline #:run-mode RUN-WITH-LAST-VALS #:image img #:drawables (vector layer)))

; Writes the plug-in's last values as GIMP keeps them, in the profile's
; plug-in-settings folder; LINES are the settings, "(width-start 40)" ...
(define (plant-last-values lines)
  (let ((p (open-output-file (string-append wl-profile-dir
                                            "/plug-in-settings/GimpProcedureConfigRun-plug-in-wedgeline.last"))))
    (for-each (lambda (l) (display l p) (newline p)) lines)
    (display "# end of settings" p) (newline p)
    (close-output-port p)))

(wl-test "a non-interactive run strokes with the values passed and keeps none"
  (lambda ()
    (let* ((il (line-image)) (img (car il)) (layer (cadr il)))
      ; 30 wide all along, linear.
      (wl-stroke img layer 30.0 30.0 1.0 0.5 "color" "butt" "miter" 10.0 TRUE)
      (wl-check-equal 15 (half-width layer 100) "half width of a 30 wide line"))
    ; Nothing stored yet, and the run above stored nothing: the defaults.
    (let* ((il (line-image)) (img (car il)) (layer (cadr il))
           (il2 (line-image)) (img2 (car il2)) (layer2 (cadr il2)))
      (last-values-run img layer)
      (wl-stroke img2 layer2 10.0 2.0 4.0 0.5 "color" "butt" "miter" 10.0 TRUE)
      (wl-check-equal 5 (half-width layer 12) "default start half width")
      (wl-check-equal (profile layer2) (profile layer) "last values are the defaults"))))

(wl-test "a last-values run uses the values GIMP keeps"
  (lambda ()
    (plant-last-values '("(width-start 40.0)" "(width-end 40.0)" "(exponent 1.0)"
                         "(cap \"round\")"))
    (let* ((il (line-image)) (img (car il)) (layer (cadr il)))
      (last-values-run img layer)
      (wl-check-equal 20 (half-width layer 100) "half width of the kept 40")
      (wl-check-equal black (wl-pixel layer 5 50) "the kept round cap"))
    ; Out of their ranges: GIMP leaves those settings at their defaults and
    ; takes the rest of the file.
    (plant-last-values '("(width-start 1000.0)" "(width-end -5.0)" "(exponent 1.0)"))
    (let* ((il (line-image)) (img (car il)) (layer (cadr il))
           (il2 (line-image)) (img2 (car il2)) (layer2 (cadr il2)))
      (last-values-run img layer)
      (wl-stroke img2 layer2 10.0 2.0 1.0 0.5 "color" "butt" "miter" 10.0 TRUE)
      (wl-check-equal (profile layer2) (profile layer) "kept values out of range"))
    ; A line GIMP cannot read: it takes the settings before it, and those
    ; after it keep their defaults.
    (plant-last-values '("(width-start 40.0)" "(width-end 40.0)" ")))" "(cap \"round\")"))
    (let* ((il (line-image)) (img (car il)) (layer (cadr il)))
      (last-values-run img layer)
      (wl-check-equal 20 (half-width layer 100) "the kept 40 before the broken line")
      (wl-check-equal white (wl-pixel layer 5 50) "the butt cap: the round one comes after it"))))

(wl-test "refusals: nothing selected to stroke, nothing to stroke on"
  (lambda ()
    (define (check-refused what thunk layer part)
      (wl-check-error thunk part what)
      (wl-check (untouched? layer) (string-append what ": nothing painted")))
    ; No path selected.
    (let* ((il (wl-image 200 100)) (img (car il)) (layer (cadr il)))
      (check-refused "no selected path"
                     (lambda () (wl-stroke img layer 10.0 2.0 4.0 0.5 "color" "butt" "miter" 10.0 TRUE))
                     layer "no selected path to stroke"))
    ; A layer of another image.
    (let* ((il (line-image)) (img (car il)) (layer (cadr il))
           (other (cadr (wl-image 50 50))))
      (check-refused "a layer of another image"
                     (lambda () (wl-stroke img other 10.0 2.0 4.0 0.5 "color" "butt" "miter" 10.0 TRUE))
                     other "attached to another image"))
    ; Locked pixels, and a locked group around a layer.
    (let* ((il (line-image)) (img (car il)) (layer (cadr il)))
      (gimp-item-set-lock-content layer TRUE)
      (check-refused "locked pixels"
                     (lambda () (wl-stroke img layer 10.0 2.0 4.0 0.5 "color" "butt" "miter" 10.0 TRUE))
                     layer "contents are locked"))
    (let* ((il (line-image)) (img (car il)) (layer (cadr il))
           (group (car (gimp-group-layer-new img "group")))
           (inner (car (gimp-layer-new img "inner" 200 100 RGBA-IMAGE 100 LAYER-MODE-NORMAL))))
      (gimp-image-insert-layer img group 0 0)
      (gimp-image-insert-layer img inner group 0)
      (check-refused "a layer group"
                     (lambda () (wl-stroke img group 10.0 2.0 4.0 0.5 "color" "butt" "miter" 10.0 TRUE))
                     layer "group item")
      (gimp-item-set-lock-content group TRUE)
      (check-refused "a layer in a locked group"
                     (lambda () (wl-stroke img inner 10.0 2.0 4.0 0.5 "color" "butt" "miter" 10.0 TRUE))
                     layer "contents are locked"))
    ; No drawable at all.
    (let* ((il (line-image)) (img (car il)) (layer (cadr il)))
      (check-refused "no drawable"
                     (lambda () (wl-stroke-on img (vector) 10.0 2.0 4.0 0.5 "color" "butt" "miter" 10.0 TRUE))
                     layer "layer or channel"))))

(wl-test "settings out of range, not finite or of no choice never reach the stroke"
  (lambda ()
    ; Out of range: GIMP refuses before the plug-in runs.
    (let* ((il (line-image)) (img (car il)) (layer (cadr il)))
      (for-each
        (lambda (case)
          (wl-check-error (lambda () (apply wl-stroke img layer (cadr case))) "out of range"
                          (car case)))
        (list (list "tolerance 0" '(10.0 2.0 4.0 0.0 "color" "butt" "miter" 10.0 TRUE))
              (list "width 201"   '(201.0 2.0 4.0 0.5 "color" "butt" "miter" 10.0 TRUE))
              (list "exponent -1" '(10.0 2.0 -1.0 0.5 "color" "butt" "miter" 10.0 TRUE))
              (list "miter 101"   '(10.0 2.0 4.0 0.5 "color" "butt" "miter" 101.0 TRUE))))
      (wl-check (untouched? layer) "out of range: nothing painted"))
    ; Not a number, or infinite: Script-Fu cannot make them, and a C caller
    ; (the probe) cannot hand them over either: GLib refuses to set them in
    ; the procedure's config, so the call runs with that setting's default.
    (let* ((il (line-image)) (img (car il)) (layer (cadr il)))
      (wl-stroke img layer 10.0 2.0 4.0 0.5 "color" "butt" "miter" 10.0 TRUE)
      (let ((defaults (profile layer)))
        (for-each
          (lambda (case)
            (let* ((il (line-image)) (img (car il)) (layer (cadr il))
                   (report (car (plug-in-wedgeline-probe #:what "call" #:image img
                                                         #:drawable layer
                                                         #:setting (car case)
                                                         #:value (cadr case)))))
              (wl-check-equal "success" report (string-append (car case) " " (cadr case)))
              (wl-check-equal defaults (profile layer)
                              (string-append (car case) " " (cadr case) " strokes the default"))))
          (list (list "tolerance"   "nan")
                (list "width-start" "nan")
                (list "width-end"   "inf")
                (list "exponent"    "nan")
                (list "miter-limit" "-inf")))
        ; A choice of no name the plug-in knows: GLib will not set it either.
        (for-each
          (lambda (choices)
            (let* ((il (line-image)) (img (car il)) (layer (cadr il))
                   (what (string-append "choices " (wl->string choices)))
                   (r (wl-try (lambda ()
                                (wl-stroke img layer 10.0 2.0 4.0 0.5 (car choices)
                                           (cadr choices) (caddr choices) 10.0 TRUE)))))
              (wl-check-equal 'ok (car r) what)
              (wl-check-equal defaults (profile layer) (string-append what " stroke the defaults"))))
          '(("bogus" "butt" "miter") ("color" "bogus" "miter") ("color" "butt" "bogus")))))))
