; Runs that cannot go as asked end soundly in real GIMP: a drawable that
; cannot be stroked is refused before any work, in every run mode, with the
; words of GIMP's own stroke and nothing changed; a tolerance far below a
; pixel strokes as the finest one does, in the same time. GIMP shows at most
; one message for each run (its messages go to the stderr file that gimp-run
; keeps, which the tests read as they go).

(define black '(0 0 0))

; A path image with a layer group above its layer, holding a white layer
; "child": (image layer group child).
(define (group-image)
  (let* ((il (path-image 200 100)) (img (car il))
         (group (car (gimp-layer-group-new img)))
         (child (car (gimp-layer-new img 200 100 RGB-IMAGE "child" 100 LAYER-MODE-NORMAL))))
    (gimp-image-insert-layer img group 0 0)
    (gimp-image-insert-layer img child group 0)
    (gimp-drawable-fill child FILL-WHITE)
    (list img (cadr il) group child)))

; The plug-in in each run mode. Interactive: refused before the dialog, which
; could not open in headless GIMP anyway (the plug-in would die trying).
(define run-modes
  (list (list "non-interactive"
              (lambda (img drawable) (wl-stroke img drawable 10 2 4 0.5 0 0 0 10 1)))
        (list "last values"
              (lambda (img drawable) (plug-in-wedgeline RUN-WITH-LAST-VALS img drawable
                                                        0 0 0 0 0 0 0 0 0)))
        (list "interactive"
              (lambda (img drawable) (plug-in-wedgeline RUN-INTERACTIVE img drawable
                                                        0 0 0 0 0 0 0 0 0)))))

(wl-test "drawables that cannot be stroked are refused before any work"
  (lambda ()
    (define planted (block d30 d30 d1 d05 i0 i0 i0 d10 i1))
    (gimp-procedural-db-set-data "plug-in-wedgeline" 64 planted)
    ; Each case: a name, a set-up giving (image drawable watched), where
    ; watched are the drawables that must stay white, and the message.
    (define cases
      (list
        (list "a layer of another image"
              (lambda ()
                (let ((a (path-image 200 100)) (b (wl-image 120 80)))
                  (list (car a) (cadr b) (list (cadr a) (cadr b)))))
              "cannot be used because it is attached to another image")
        (list "a layer group"
              (lambda ()
                (let ((g (group-image)))
                  (list (car g) (caddr g) (list (cadddr g) (cadr g)))))
              "cannot be modified because it is a group item")
        (list "a layer with locked pixels"
              (lambda ()
                (let ((il (path-image 200 100)))
                  (gimp-item-set-lock-content (cadr il) TRUE)
                  (list (car il) (cadr il) (list (cadr il)))))
              "cannot be modified because its contents are locked")
        (list "a layer in a group with locked pixels"
              (lambda ()
                (let ((g (group-image)))
                  (gimp-item-set-lock-content (caddr g) TRUE)
                  (list (car g) (cadddr g) (list (cadddr g)))))
              "'child' (")
        (list "the mask of a layer with locked pixels"
              (lambda ()
                (let* ((il (path-image 200 100)) (layer (cadr il))
                       (mask (car (gimp-layer-create-mask layer ADD-MASK-WHITE))))
                  (gimp-layer-add-mask layer mask)
                  (gimp-item-set-lock-content layer TRUE)
                  (list (car il) mask (list mask layer))))
              "cannot be modified because its contents are locked")
        (list "the selection mask"
              (lambda ()
                (let ((il (path-image 200 100)))
                  (list (car il) (car (gimp-image-get-selection (car il))) (list (cadr il)))))
              "cannot stroke to the selection mask")
        (list "drawable -1"
              (lambda ()
                (let ((il (path-image 200 100)))
                  (list (car il) -1 (list (cadr il)))))
              "There is no active layer or channel to stroke to.")
        (list "an image without layers"
              (lambda ()
                (let ((img (car (gimp-image-new 200 100 RGB))))
                  (wl-path img '((10 50) (190 50)) #f)
                  (gimp-image-select-rectangle img CHANNEL-OP-REPLACE 0 0 100 100)
                  (list img (car (gimp-image-get-active-drawable img)) '())))
              "There is no active layer or channel to stroke to.")
        (list "image -1"
              (lambda ()
                (let ((il (path-image 200 100)))
                  (list -1 (cadr il) (list (cadr il)))))
              "invalid ID for argument 'image'")))
    (for-each
      (lambda (mode)
        (for-each
          (lambda (case)
            (let* ((what (string-append (car case) ", " (car mode)))
                   (set-up ((cadr case)))
                   (img (car set-up)) (drawable (cadr set-up)) (watched (caddr set-up))
                   (images (let add ((ds watched) (is (if (= img -1) '() (list img))))
                             (if (null? ds) is
                                 (let ((i (car (gimp-item-get-image (car ds)))))
                                   (add (cdr ds) (if (member i is) is (cons i is)))))))
                   (selection (if (= img -1) #f (gimp-selection-bounds img))))
              (for-each gimp-image-clean-all images)
              (let* ((got (with-messages (lambda () ((cadr mode) img drawable))))
                     (r (car got)))
                (wl-check (and (eq? 'error (car r))
                               (wl-contains? (cadr r) "invalid input arguments")
                               (wl-contains? (cadr r) (caddr case)))
                          (string-append what ": " (wl->string r)))
                (wl-check (<= (cadr got) 1)
                          (string-append what ": " (number->string (cadr got)) " messages"))
                (for-each (lambda (d)
                            (wl-check (untouched? d) (string-append what ": painted on")))
                          watched)
                (for-each (lambda (i)
                            (wl-check-equal 0 (car (gimp-image-is-dirty i))
                                            (string-append what ": image changed")))
                          images)
                (if selection
                    (wl-check-equal selection (gimp-selection-bounds img)
                                    (string-append what ": selection"))))))
          cases))
      run-modes)
    (wl-check-equal (vector->list planted) (wl-stored-block) "the stored block stays")))

(wl-test "a tolerance far below a pixel strokes as the finest one"
  (lambda ()
    ; 100 anchors zigzagging across a 1000 x 1000 image, straight segments:
    ; at 1e-300 the same picture as at 1e-4, and no message.
    (define (zigzag-image)
      (let* ((il (wl-image 1000 1000)) (img (car il)))
        (gimp-context-set-foreground black)
        (wl-path img
                 (let loop ((k 99) (anchors '()))
                   (if (< k 0) anchors
                       (loop (- k 1) (cons (list (+ 13.37 (* k 9.71))
                                                 (if (even? k) 977.9 21.3))
                                           anchors))))
                 #f)
        il))
    (let* ((finest (zigzag-image)) (finer (zigzag-image))
           (r-finest (with-messages (lambda () (wl-stroke (car finest) (cadr finest)
                                                          6 2 1 1e-4 0 1 1 10 1))))
           (r-finer (with-messages (lambda () (wl-stroke (car finer) (cadr finer)
                                                         6 2 1 1e-300 0 1 1 10 1)))))
      (wl-check-equal '((ok (#t)) 0) r-finest "at 1e-4")
      (wl-check-equal '((ok (#t)) 0) r-finer "at 1e-300")
      (wl-check (not (untouched? (cadr finer))) "painted")
      ; The difference of the two pictures is black throughout.
      (let* ((img (car finest))
             (copy (car (gimp-layer-new-from-drawable (cadr finer) img))))
        (gimp-image-insert-layer img copy 0 0)
        (gimp-layer-set-mode copy LAYER-MODE-DIFFERENCE)
        (let* ((merged (car (gimp-image-merge-down img copy EXPAND-AS-NECESSARY)))
               (h (gimp-drawable-histogram merged HISTOGRAM-VALUE 0.0 1.0)))
          (wl-check-equal 0.0 (car h) "mean difference of the pictures"))))))
