; Wedgeline in a German GIMP 3, run by gimp3-run under `in-language de_DE`:
; it registers its menu label in German, its messages are German (in GIMP's
; own words where GIMP has the same message), and its arguments and choices
; keep the names scripts use.

(define (stroke img drawable tolerance)
  (wl-stroke img drawable 10.0 2.0 4.0 tolerance "color" "round" "bevel" 10.0 TRUE))

(wl-test "German GIMP 3: the menu label, the names scripts use"
  (lambda ()
    (let ((r (wl-probe-registration)))
      (wl-check-equal "menu-label Wedgeline …" (car r) "the menu label")
      (wl-check (member "cap choice butt butt=0,round=1,square=2" r)
                (string-append "the cap's choices by their names: " (wl->string r)))
      (wl-check (member "miter-limit double 10 0 100" r)
                (string-append "the miter limit by its name: " (wl->string r))))))

(wl-test "German GIMP 3: the messages of refused runs"
  (lambda ()
    (let* ((il (wl-image 50 50)) (img (car il)) (layer (cadr il))
           (group (car (gimp-group-layer-new img "Gruppe"))))
      (wl-check-error (lambda () (stroke img layer 0.5))
                      "Das Bild hat keinen ausgewählten Pfad zum Nachziehen" "no path")
      (wl-path img '((10 25) (40 25)) #f)
      (gimp-image-insert-layer img group 0 0)
      (wl-check-error (lambda () (stroke img group 0.5))
                      (string-append "Objekt »Gruppe« (" (number->string group)
                                     ") kann nicht verändert werden, weil es ein Gruppenobjekt ist")
                      "a group"))))
