; The comparison's strokes painted by the GIMP 3 plug-in, one NAME.png each
; in wl-out-dir. Run by compare with tests/gimp3/e2e/gimp3-run.
(load (string-append wl-data-dir "/../tests/gimp3/compare/cases.scm"))

(define (choice names n) (list-ref names (if (and (>= n 0) (< n (length names))) n 0)))

(define (render case)
  (let* ((il (wl-image (list-ref case 1) (list-ref case 2))) (img (car il)) (layer (cadr il))
         (path (car (gimp-path-new img "compare")))
         (selection (list-ref case 3))
         (s (list-ref case 5)))
    (gimp-image-insert-path img path 0 0)
    (for-each (lambda (stroke)
                (gimp-path-stroke-new-from-points path 0 (list->vector (apply append (cdr stroke)))
                                                  (if (car stroke) TRUE FALSE)))
              (list-ref case 4))
    (gimp-image-set-selected-paths img (vector path))
    (if selection
        (apply gimp-image-select-rectangle img CHANNEL-OP-REPLACE selection))
    (gimp-context-set-foreground '(0 0 0))
    (wl-stroke img layer (list-ref s 0) (list-ref s 1) (list-ref s 2) (list-ref s 3)
               (choice '("color" "pattern") (list-ref s 4))
               (choice '("butt" "round" "square") (list-ref s 5))
               (choice '("miter" "round" "bevel") (list-ref s 6))
               (list-ref s 7) (if (= 0 (list-ref s 8)) FALSE TRUE))
    (wl-save-png img (string-append (car case) ".png"))))

(wl-test "the comparison's strokes in GIMP 3"
  (lambda () (for-each render compare-cases)))
