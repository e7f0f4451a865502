; Runs that cannot go as asked end soundly in real GIMP: a drawable that
; cannot be stroked is refused before any work, in every run mode, with the
; words of GIMP's own stroke and nothing changed; a tolerance far below a
; pixel strokes as the finest one does, in the same time; a run whose image
; is closed or whose path is deleted mid-run ends with GIMP's own message, or
; strokes in full where the path had been read. GIMP shows at most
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

(wl-test "the image closed or the path deleted mid-run: one clear error, or the whole stroke"
  (lambda ()
    ; The test-only plug-in-wedgeline-meddle (tests/tools) runs the plug-in
    ; and deletes the image or the path at the run's first call of a GIMP
    ; procedure, then lets that call through: a batch is one request after
    ; the other, so the meddling comes from inside the run, at the same
    ; point every time. The points: before the first stroke of the path is
    ; read, as the user's selection is saved (the final phase begins), as
    ; the stroke is filled, and as the user's selection is given back.
    (define settings (vector 10 2 1 0.5 0 1 1 10 1))
    ; 20 strokes across a 400 x 200 white image, the left half selected;
    ; clean, so that any change shows.
    (define (strokes-image)
      (let* ((il (wl-image 400 200)) (img (car il))
             (path (car (gimp-vectors-new img "strokes"))))
        (gimp-image-insert-vectors img path 0 0)
        (do ((k 0 (+ k 1))) ((= k 20))
          (let ((y (+ 5 (* k 9))))
            (wl-add-stroke path (list (list 10 y) (list 200 (+ y 5)) (list 390 y)) #f)))
        (gimp-image-set-active-vectors img path)
        (gimp-context-set-foreground black)
        (gimp-image-select-rectangle img CHANNEL-OP-REPLACE 0 0 200 200)
        (gimp-image-clean-all img)
        il))
    ; Whether two layers of 400 x 200 hold the same pixels: their
    ; difference, in an image of its own (nothing selected), is black.
    (define (same-pixels? a b)
      (let* ((img (car (gimp-image-new 400 200 RGB)))
             (ca (car (gimp-layer-new-from-drawable a img)))
             (cb (car (gimp-layer-new-from-drawable b img))))
        (gimp-image-insert-layer img ca 0 0)
        (gimp-image-insert-layer img cb 0 0)
        (gimp-layer-set-mode cb LAYER-MODE-DIFFERENCE)
        (let* ((merged (car (gimp-image-merge-down img cb EXPAND-AS-NECESSARY)))
               (h (gimp-drawable-histogram merged HISTOGRAM-VALUE 0.0 1.0)))
          (gimp-image-delete img)
          (= 0 (car h)))))
    (define whole (let ((il (strokes-image)))
                    (apply wl-stroke (car il) (cadr il) (vector->list settings))
                    (cadr il)))
    (define bystander (wl-image 400 200))
    (define images (gimp-image-list))
    (for-each
      (lambda (case)
        (let* ((what (car case)) (meddle (cadr case)) (procedure (caddr case))
               (expected (cadddr case))
               (il (strokes-image)) (img (car il)) (layer (cadr il))
               (got (with-messages
                      (lambda () (plug-in-wedgeline-meddle RUN-NONINTERACTIVE img layer
                                                           meddle procedure 9 settings))))
               (r (car got)) (messages (cadr got))
               (status (and (eq? 'ok (car r)) (car (cadr r))))
               (message (and status (cadr (cadr r)))))
          (wl-check (and status (= 1 (caddr (cadr r))))
                    (string-append what ": the run met the meddling: " (wl->string r)))
          (if (eq? expected 'stroke)
              (begin
                (wl-check-equal '(3 0) (list status messages)
                                (string-append what ": success and no message"))
                (wl-check (same-pixels? whole layer) (string-append what ": the whole stroke")))
              (begin
                (wl-check (and (eqv? status 0) (wl-contains? message "Procedure '"))
                          (string-append what ": GIMP's message of the call that failed: "
                                         (wl->string r)))
                (wl-check-equal 1 messages (string-append what ": messages"))))
          (if (= 0 meddle)
              (wl-check-equal images (gimp-image-list)
                              (string-append what ": the image gone, no other left"))
              (begin
                (if (eq? expected 'error)
                    (wl-check (untouched? layer) (string-append what ": painted")))
                (wl-check-equal '(1 0 0 200 200) (gimp-selection-bounds img)
                                (string-append what ": the user's selection"))))
          (wl-check (untouched? (cadr bystander)) (string-append what ": the other image"))
          (if (= 1 meddle) (gimp-image-delete img))))
      (list
        (list "image closed before a stroke is read" 0 "gimp-vectors-stroke-get-points" 'error)
        (list "image closed as the selection is saved" 0 "gimp-selection-save" 'error)
        (list "image closed as the stroke is filled" 0 "gimp-edit-fill" 'error)
        (list "image closed as the selection comes back" 0 "gimp-selection-load" 'error)
        (list "path deleted before a stroke is read" 1 "gimp-vectors-stroke-get-points" 'error)
        (list "path deleted as the selection is saved" 1 "gimp-selection-save" 'stroke)
        (list "path deleted as the stroke is selected" 1 "gimp-image-select-item" 'stroke)
        (list "path deleted as the stroke is filled" 1 "gimp-edit-fill" 'stroke)))))
