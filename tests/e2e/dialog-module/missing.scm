; The plug-in installed without its dialog's module (check runs it so): a
; script's run strokes as ever, and an interactive run, which would open the
; dialog, is refused with a message that says why and paints nothing.

(wl-test "without its dialog's module scripts stroke and an interactive run says why it cannot"
  (lambda ()
    (let* ((il (path-image 200 100)) (img (car il)) (layer (cadr il)))
      (gimp-selection-none img)
      (let ((r (wl-try (lambda () (plug-in-wedgeline RUN-INTERACTIVE img layer
                                                     10 2 4 0.5 0 0 0 10 1)))))
        (wl-check (and (eq? 'error (car r))
                       (wl-contains? (cadr r) "Wedgeline could not open its dialog: ")
                       (wl-contains? (cadr r) "wedgeline-dialog.so"))
                  (string-append "interactive run: " (wl->string r))))
      (wl-check (untouched? layer) "the refused interactive run painted")
      (let ((r (wl-try (lambda () (wl-stroke img layer 10 2 4 0.5 0 0 0 10 1)))))
        (wl-check (eq? 'ok (car r)) (string-append "non-interactive run: " (wl->string r))))
      (wl-check-equal '(0 0 0) (wl-pixel layer 100 50) "the stroke's middle"))))
