; The installed package in headless GIMP, run by check-installed after
; lib.scm and sample-stroke.scm, with installed-plugin set to the executable
; the package put in GIMP's plug-in folder. The profile is fresh: GIMP finds
; the plug-in the way it does for any user, in its own plug-in folder.

; The location GIMP registered PROCEDURE from, or #f when it knows none.
(define (plug-in-location procedure)
  (let* ((r (gimp-plugins-query ""))
         (locations (list-ref r 5))
         (names (list-ref r 11)))
    (let loop ((l locations) (n names))
      (cond ((null? n) #f)
            ((string=? (car n) procedure) (car l))
            (else (loop (cdr l) (cdr n)))))))

(wl-test "installed: registered from GIMP's plug-in folder, strokes the sample, speaks German"
  (lambda ()
    (wl-check-equal TRUE (car (gimp-procedural-db-proc-exists "plug-in-wedgeline"))
                    "plug-in-wedgeline is a procedure")
    (wl-check-equal installed-plugin (plug-in-location "plug-in-wedgeline")
                    "where GIMP found plug-in-wedgeline")
    ; The stroke of the sample (sample-stroke.scm).
    (let* ((sample (string-append wl-data-dir "/sample.png"))
           (image (car (file-png-load RUN-NONINTERACTIVE sample sample)))
           (layer (car (gimp-image-get-active-layer image)))
           (paths (gimp-vectors-import-from-file
                    image (string-append wl-data-dir "/sample-path.svg") TRUE FALSE)))
      (gimp-image-set-active-vectors image (aref (cadr paths) 0))
      (gimp-context-set-foreground stroke-colour)
      (check-stroke-starts layer #f)
      (plug-in-wedgeline RUN-NONINTERACTIVE image layer 24 2 1.5 0.25 0 1 1 10 1)
      (check-stroke-starts layer #t)
      (wl-save-png image layer "wedgeline-sample.png"))
    ; GIMP runs in German: the plug-in's message is the package's German one.
    (let* ((image (car (gimp-image-new 20 20 RGB)))
           (layer (car (gimp-layer-new image 20 20 RGB-IMAGE "base" 100 LAYER-MODE-NORMAL))))
      (gimp-image-insert-layer image layer 0 0)
      (let ((r (wl-try (lambda () (plug-in-wedgeline RUN-NONINTERACTIVE image layer
                                                     24 2 1.5 0.25 0 1 1 10 1)))))
        (wl-check (wl-contains? (wl->string r) "Das Bild hat keinen aktiven Pfad zum Nachziehen.")
                  (string-append "the German message of a run without a path: "
                                 (wl->string r)))))))
