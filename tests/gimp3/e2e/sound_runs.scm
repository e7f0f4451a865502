; Runs that cannot go as asked end soundly in real GIMP 3: what cannot be
; stroked is refused before any work, in every run mode, with GIMP's own
; words and nothing changed: no pixel, no selection, the image clean, the
; kept last values as they were. GIMP shows at most one message for each
; run.

; A path image with a layer group above its layer, holding a white layer
; "child": (image layer group child).
(define (group-image)
  (let* ((il (path-image 200 100)) (img (car il))
         (group (car (gimp-group-layer-new img "group")))
         (child (car (gimp-layer-new img "child" 200 100 RGB-IMAGE 100 LAYER-MODE-NORMAL))))
    (gimp-image-insert-layer img group 0 0)
    (gimp-image-insert-layer img child group 0)
    (gimp-drawable-fill child FILL-WHITE)
    (list img (cadr il) group child)))

(define last-values-file
  (string-append wl-profile-dir
                 "/plug-in-settings/GimpProcedureConfigRun-plug-in-wedgeline.last"))

; The plug-in in each run mode on DRAWABLES (a vector). Interactive: refused
; before the dialog, which could not open in headless GIMP anyway.
(define run-modes
  (list (list "non-interactive"
              (lambda (img drawables)
                (wl-stroke-on img drawables 10.0 2.0 4.0 0.5 "color" "butt" "miter" 10.0 TRUE)))
        (list "last values"
              (lambda (img drawables)
                (plug-in-wedgeline #:run-mode RUN-WITH-LAST-VALS #:image img
                                   #:drawables drawables)))
        (list "interactive"
              (lambda (img drawables)
                (plug-in-wedgeline #:run-mode RUN-INTERACTIVE #:image img
                                   #:drawables drawables)))))

(wl-test "what cannot be stroked is refused before any work, in every run mode"
  (lambda ()
    (let ((p (open-output-file last-values-file)))
      (display "(width-start 30.0)\n(exponent 1.0)\n# end of settings\n" p)
      (close-output-port p))
    ; Each case: a name, a set-up giving (image drawables watched), where
    ; watched are the drawables that must stay white, the message, and how
    ; many messages GIMP may show when that is not one.
    (define cases
      (list
        (list "a layer of another image"
              (lambda ()
                (let ((a (path-image 200 100)) (b (wl-image 120 80)))
                  (list (car a) (vector (cadr b)) (list (cadr a) (cadr b)))))
              "cannot be used because it is attached to another image")
        (list "a layer group"
              (lambda ()
                (let ((g (group-image)))
                  (list (car g) (vector (caddr g)) (list (cadddr g) (cadr g)))))
              "cannot be modified because it is a group item")
        (list "a layer in a group with locked pixels"
              (lambda ()
                (let ((g (group-image)))
                  (gimp-item-set-lock-content (caddr g) TRUE)
                  (list (car g) (vector (cadddr g)) (list (cadddr g)))))
              "'child' (")
        (list "the mask of a layer with locked pixels"
              (lambda ()
                (let* ((il (path-image 200 100)) (layer (cadr il))
                       (mask (car (gimp-layer-create-mask layer ADD-MASK-WHITE))))
                  (gimp-layer-add-mask layer mask)
                  (gimp-item-set-lock-content layer TRUE)
                  (list (car il) (vector mask) (list mask layer))))
              "cannot be modified because its contents are locked")
        (list "the selection mask"
              (lambda ()
                (let ((il (path-image 200 100)))
                  (list (car il) (vector (car (gimp-image-get-selection (car il))))
                        (list (cadr il)))))
              "cannot stroke to the selection mask")
        ; Every drawable is checked before any is painted.
        (list "a paintable layer and a locked one"
              (lambda ()
                (let* ((il (path-image 200 100)) (img (car il)) (layer (cadr il))
                       (locked (car (gimp-layer-new img "locked" 200 100 RGB-IMAGE 100
                                                    LAYER-MODE-NORMAL))))
                  (gimp-image-insert-layer img locked 0 0)
                  (gimp-drawable-fill locked FILL-WHITE)
                  (gimp-item-set-lock-content locked TRUE)
                  (list img (vector layer locked) (list layer locked))))
              "'locked' (")
        (list "an image without layers"
              (lambda ()
                (let ((img (car (gimp-image-new 200 100 RGB))))
                  (wl-path img '((10 50) (190 50)) #f)
                  (gimp-image-select-rectangle img CHANNEL-OP-REPLACE 0 0 100 100)
                  (list img (vector) '())))
              "There is no selected layer or channel to stroke to."
              ; Script-Fu itself warns that an empty vector is no value for
              ; the drawables.
              2)))
    (define planted (wl-file-text last-values-file))
    (for-each
      (lambda (mode)
        (for-each
          (lambda (case)
            (let* ((what (string-append (car case) ", " (car mode)))
                   (set-up ((cadr case)))
                   (img (car set-up)) (drawables (cadr set-up)) (watched (caddr set-up))
                   (images (let add ((ds watched) (is (list img)))
                             (if (null? ds) is
                                 (let ((i (car (gimp-item-get-image (car ds)))))
                                   (add (cdr ds) (if (member i is) is (cons i is)))))))
                   (selection (gimp-selection-bounds img)))
              (for-each gimp-image-clean-all images)
              (let* ((got (with-messages (lambda () ((cadr mode) img drawables))))
                     (r (car got)))
                (wl-check (and (eq? 'error (car r)) (wl-contains? (cadr r) (caddr case)))
                          (string-append what ": " (wl->string r)))
                (wl-check (<= (cadr got) (if (null? (cdddr case)) 1 (cadddr case)))
                          (string-append what ": " (number->string (cadr got)) " messages"))
                (for-each (lambda (d)
                            (wl-check (untouched? d) (string-append what ": painted on")))
                          watched)
                (for-each (lambda (i)
                            (wl-check-equal '(0) (gimp-image-is-dirty i)
                                            (string-append what ": image changed")))
                          images)
                (wl-check-equal selection (gimp-selection-bounds img)
                                (string-append what ": selection")))))
          cases))
      run-modes)
    (wl-check-equal planted (wl-file-text last-values-file) "the kept last values stay")))
