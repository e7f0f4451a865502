; Wedgeline in a German GIMP 2.10, run by gimp-run under
; `in-language de_DE`: its messages are German, in GIMP's own words where
; GIMP has the same message, and what scripts rely on is as in English.

(wl-test "German: the messages of refused and failed runs"
  (lambda ()
    (let* ((il (wl-image 50 50)) (img (car il)) (layer (cadr il))
           (group (car (gimp-layer-group-new img))))
      (wl-check-says (wl-run-message img layer 0.5) "Das Bild hat keinen aktiven Pfad zum Nachziehen.")
      (wl-path img '((10 25) (40 25)) #f)
      (wl-check-says (wl-run-message img layer 0)
                  "Ungültiger Wert für \"tolerance\": Die Toleranz muss eine endliche Zahl größer als 0 sein.")
      ; GIMP's own words, with the item's name and id filled in.
      (gimp-image-insert-layer img group 0 0)
      (gimp-item-set-name group "Gruppe")
      (wl-check-says (wl-run-message img group 0.5)
                  (string-append "Objekt »Gruppe« (" (number->string group)
                                 ") kann nicht verändert werden, weil es ein Gruppenobjekt ist")))))

(wl-test "German: the procedure and its parameters keep their names"
  (lambda ()
    (wl-check-equal '("run-mode" "image" "drawable" "width-start" "width-end" "exponent"
                      "tolerance" "fill" "cap" "join" "miter-limit" "antialiased")
                    (map (lambda (i) (cadr (gimp-procedural-db-proc-arg "plug-in-wedgeline" i)))
                         '(0 1 2 3 4 5 6 7 8 9 10 11))
                    "the parameters' names (read back canonical)")
    ; The menu label is kept as written; GIMP shows it translated.
    (wl-check-equal "<Image>/Edit/Stroke/Wedgeline..."
                    (car (cadr (gimp-plugins-query "Wedgeline")))
                    "the menu path")))
