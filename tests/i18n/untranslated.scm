; Wedgeline in GIMP 2.10 in a language that GIMP speaks and Wedgeline has no
; catalog for, run by gimp-run under `in-language nl_NL`: its messages are
; the English ones, not even GIMP's Dutch words for the messages it shares
; with GIMP.

(wl-test "no catalog: the messages of refused and failed runs are English"
  (lambda ()
    (let* ((il (wl-image 50 50)) (img (car il)) (layer (cadr il))
           (group (car (gimp-layer-group-new img))))
      (wl-check-says (wl-run-message img layer 0.5) "The image has no active path to stroke.")
      (wl-path img '((10 25) (40 25)) #f)
      (wl-check-says (wl-run-message img layer 0)
                  "Invalid value for \"tolerance\": the tolerance must be a finite number above 0.")
      (gimp-image-insert-layer img group 0 0)
      (gimp-item-set-name group "Groep")
      (wl-check-says (wl-run-message img group 0.5)
                  (string-append "Item 'Groep' (" (number->string group)
                                 ") cannot be modified because it is a group item")))))
