; Wedgeline in GIMP 3 in a language that GIMP speaks and Wedgeline has no
; catalog for, run by gimp3-run under `in-language nl_NL`: its menu label
; and messages are the English ones.

(define (stroke img drawable tolerance)
  (wl-stroke img drawable 10.0 2.0 4.0 tolerance "color" "round" "bevel" 10.0 TRUE))

(wl-test "no catalog, GIMP 3: the menu label is English"
  (lambda ()
    (let ((r (wl-probe-registration)))
      (wl-check-equal "menu-label Wedgeline..." (car r) "the menu label"))))

(wl-test "no catalog, GIMP 3: the messages of refused runs are English"
  (lambda ()
    (let* ((il (wl-image 50 50)) (img (car il)) (layer (cadr il))
           (group (car (gimp-group-layer-new img "Groep"))))
      (wl-check-error (lambda () (stroke img layer 0.5))
                      "The image has no selected path to stroke" "no path")
      (wl-path img '((10 25) (40 25)) #f)
      (gimp-image-insert-layer img group 0 0)
      (wl-check-error (lambda () (stroke img group 0.5))
                      (string-append "Item 'Groep' (" (number->string group)
                                     ") cannot be modified because it is a group item")
                      "a group"))))
