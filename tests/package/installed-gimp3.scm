; The installed GIMP 3 package in headless GIMP 3, run by check-installed
; after the end-to-end tests' lib.scm, sample-stroke.scm and lib-gimp3.scm.
; The profile is fresh: GIMP finds the plug-in the way it does for any user,
; in its own plug-in folder (check-installed reads in the profile's pluginrc
; where it found it).

(wl-test "installed: GIMP 3 lists plug-in-wedgeline, which strokes the sample, speaks German"
  (lambda ()
    (wl-check (member "plug-in-wedgeline" (car (gimp-plug-ins-query "")))
              "plug-in-wedgeline is not among the procedures of GIMP's plug-ins")
    ; The stroke of the sample (sample-stroke.scm).
    (let* ((image (car (gimp-file-load RUN-NONINTERACTIVE
                                       (string-append wl-data-dir "/sample.png"))))
           (layer (vector-ref (car (gimp-image-get-layers image)) 0))
           (paths (car (gimp-image-import-paths-from-file
                         image (string-append wl-data-dir "/sample-path.svg") TRUE FALSE))))
      (gimp-image-set-selected-paths image (vector (vector-ref paths 0)))
      (gimp-context-set-foreground stroke-colour)
      (check-stroke-starts layer #f)
      (plug-in-wedgeline #:run-mode RUN-NONINTERACTIVE #:image image #:drawables (vector layer)
                         #:width-start 24 #:width-end 2 #:exponent 1.5 #:tolerance 0.25
                         #:fill "color" #:cap "round" #:join "round" #:miter-limit 10
                         #:antialiased TRUE)
      (check-stroke-starts layer #t)
      (wl-save-png image "wedgeline-sample.png"))
    ; GIMP runs in German: the plug-in's message is the package's German one.
    (let* ((image (car (gimp-image-new 20 20 RGB)))
           (layer (car (gimp-layer-new image "base" 20 20 RGB-IMAGE 100 LAYER-MODE-NORMAL))))
      (gimp-image-insert-layer image layer 0 0)
      (wl-check-error (lambda ()
                        (plug-in-wedgeline #:run-mode RUN-NONINTERACTIVE #:image image
                                           #:drawables (vector layer)))
                      "Das Bild hat keinen ausgewählten Pfad zum Nachziehen"
                      "the German message of a run without a path"))))
