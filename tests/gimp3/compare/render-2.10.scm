; The comparison's strokes painted by the GIMP 2.10 plug-in, one NAME.png
; each in wl-out-dir. Run by scripts/test with tests/e2e/gimp-run.
(load (string-append wl-data-dir "/../tests/gimp3/compare/cases.scm"))

(define (render case)
  (let* ((il (wl-image (list-ref case 1) (list-ref case 2))) (img (car il)) (layer (cadr il))
         (path (car (gimp-vectors-new img "compare")))
         (selection (list-ref case 3)))
    (gimp-image-insert-vectors img path 0 0)
    (for-each (lambda (s)
                (let ((coords (apply append (cdr s))))
                  (gimp-vectors-stroke-new-from-points path 0 (length coords)
                                                       (list->vector coords)
                                                       (if (car s) TRUE FALSE))))
              (list-ref case 4))
    (gimp-image-set-active-vectors img path)
    (if selection
        (apply gimp-image-select-rectangle img CHANNEL-OP-REPLACE selection))
    (gimp-context-set-foreground '(0 0 0))
    (apply plug-in-wedgeline RUN-NONINTERACTIVE img layer (list-ref case 5))
    (wl-save-png img layer (string-append (car case) ".png"))))

(wl-test "the comparison's strokes in GIMP 2.10"
  (lambda () (for-each render compare-cases)))
