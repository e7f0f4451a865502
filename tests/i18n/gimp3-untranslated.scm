; Wedgeline in GIMP 3 in a language that GIMP speaks and Wedgeline has no
; catalog for, run by gimp3-run under `in-language nl_NL`: its menu label
; and messages are the English ones.

(define (registration)
  (let loop ((text (car (plug-in-wedgeline-probe #:what "registration"))) (i 0) (start 0) (acc '()))
    (cond ((= i (string-length text)) (reverse acc))
          ((char=? (string-ref text i) #\newline)
           (loop text (+ i 1) (+ i 1) (cons (substring text start i) acc)))
          (else (loop text (+ i 1) start acc)))))

(define (stroke img drawable tolerance)
  (wl-stroke img drawable 10.0 2.0 4.0 tolerance "color" "round" "bevel" 10.0 TRUE))

(wl-test "no catalog, GIMP 3: the menu label is English"
  (lambda ()
    (let ((r (registration)))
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
