; What GIMP 3 lets a user select: several paths, several drawables, a
; selection to clip to. Every selected path is stroked, on every selected
; drawable, clipped to the selection; afterwards the selection and the
; selected layers, channels and paths are what they were.

(define black '(0 0 0))
(define white '(255 255 255))

(define (stroke img drawables)
  (wl-stroke-on img drawables 12.0 12.0 1.0 0.5 "color" "butt" "miter" 10.0 TRUE))

; A path of one horizontal stroke at height Y, from x 20 to 180, inserted
; at the top of the Paths dialog and not selected.
(define (add-line img name y)
  (let ((path (car (gimp-path-new img name))))
    (gimp-image-insert-path img path 0 0)
    (wl-add-stroke path (list (list 20 y) (list 180 y)) #f)
    path))

; Script-Fu hands items over as their ids.
(define (ids items) (vector->list items))

(define (sorted-ids items)
  (let insert-all ((rest (ids items)) (acc '()))
    (if (null? rest) acc
        (insert-all (cdr rest)
                    (let insert ((x (car rest)) (l acc))
                      (cond ((null? l) (list x))
                            ((< x (car l)) (cons x l))
                            (else (cons (car l) (insert x (cdr l))))))))))
(define (selected-layers img) (car (gimp-image-get-selected-layers img)))
(define (selected-channels img) (car (gimp-image-get-selected-channels img)))
(define (selected-paths img) (car (gimp-image-get-selected-paths img)))

(wl-test "every selected path is stroked, the others are not"
  (lambda ()
    (let* ((il (wl-image 200 100)) (img (car il)) (layer (cadr il))
           (a (add-line img "a" 20)) (b (add-line img "b" 50)) (c (add-line img "c" 80)))
      (gimp-context-set-foreground black)
      (gimp-image-set-selected-paths img (vector a c))
      (stroke img (vector layer))
      (wl-check-equal black (wl-pixel layer 100 20) "path a, selected")
      (wl-check-equal white (wl-pixel layer 100 50) "path b, not selected")
      (wl-check-equal black (wl-pixel layer 100 80) "path c, selected")
      (wl-check-equal (sorted-ids (vector a c)) (sorted-ids (selected-paths img))
                      "paths still selected"))))

(wl-test "paths that overlap are one stroke, painted once"
  (lambda ()
    ; Half-transparent paint shows a second coat: where the two paths
    ; cross, the paint is as light as elsewhere. Half of black on white, in
    ; linear light, is 188; two coats would give 137.
    (let* ((il (wl-image 200 100)) (img (car il)) (layer (cadr il))
           (a (add-line img "a" 50)) (b (car (gimp-path-new img "b"))))
      (gimp-image-insert-path img b 0 0)
      (wl-add-stroke b '((100 10) (100 90)) #f)
      (gimp-context-set-foreground black)
      (gimp-context-set-opacity 50)
      (gimp-image-set-selected-paths img (vector a b))
      (stroke img (vector layer))
      (gimp-context-set-opacity 100)
      (wl-check-equal (wl-pixel layer 60 50) (wl-pixel layer 100 50) "the crossing")
      (let ((v (car (wl-pixel layer 60 50))))
        (wl-check (and (> v 175) (< v 200)) (string-append "half the paint: " (wl->string v)))))))

(wl-test "a drawable given twice is painted once"
  (lambda ()
    ; Half-transparent paint shows a second coat, as above: 188 for one,
    ; 137 for two.
    (let* ((il (wl-image 200 100)) (img (car il)) (layer (cadr il)))
      (wl-path img '((20 50) (180 50)) #f)
      (gimp-context-set-foreground black)
      (gimp-context-set-opacity 50)
      (stroke img (vector layer layer))
      (gimp-context-set-opacity 100)
      (let ((v (car (wl-pixel layer 100 50))))
        (wl-check (and (> v 175) (< v 200)) (string-append "one coat: " (wl->string v)))))))

(wl-test "every selected drawable is painted, the others are not"
  (lambda ()
    (let* ((il (wl-image 200 100)) (img (car il)) (bottom (cadr il))
           (middle (car (gimp-layer-new img "middle" 200 100 RGBA-IMAGE 100 LAYER-MODE-NORMAL)))
           (top (car (gimp-layer-new img "top" 200 100 RGBA-IMAGE 100 LAYER-MODE-NORMAL))))
      (gimp-image-insert-layer img middle 0 0)
      (gimp-image-insert-layer img top 0 0)
      (gimp-context-set-foreground black)
      (wl-path img '((20 50) (180 50)) #f)
      (gimp-image-set-selected-layers img (vector top bottom))
      (stroke img (vector top bottom))
      (wl-check-equal black (wl-pixel bottom 100 50) "bottom layer, selected")
      (wl-check-equal '(0 0 0 0) (wl-pixel middle 100 50) "middle layer, not selected")
      (wl-check-equal '(0 0 0 255) (wl-pixel top 100 50) "top layer, selected")
      (wl-check-equal (sorted-ids (vector top bottom)) (sorted-ids (selected-layers img))
                      "the same layers selected afterwards"))))

(wl-test "clipped to the selection, which comes back, and the selected items with it"
  (lambda ()
    (define (check-run img drawable what)
      ; The upper half of the image, down to y 50, then the stroke.
      (gimp-image-select-rectangle img CHANNEL-OP-REPLACE 0 0 200 50)
      (let ((layers (sorted-ids (selected-layers img)))
            (channels (sorted-ids (selected-channels img)))
            (all-channels (vector-length (car (gimp-image-get-channels img)))))
        (stroke img (vector drawable))
        (wl-check-equal (+ all-channels 1) (vector-length (car (gimp-image-get-channels img)))
                        (string-append what ": a copy of the selection kept in the Channels dialog"))
        (wl-check (< (car (wl-pixel drawable 100 46)) 128) (string-append what ": inside painted"))
        (wl-check (> (car (wl-pixel drawable 100 54)) 128)
                  (string-append what ": outside not painted"))
        (wl-check-equal '(1 0 0 200 50) (gimp-selection-bounds img)
                        (string-append what ": selection bounds"))
        (wl-check-equal '(255 0) (list (car (gimp-selection-value img 100 25))
                                       (car (gimp-selection-value img 100 75)))
                        (string-append what ": selection values"))
        (wl-check-equal layers (sorted-ids (selected-layers img)) (string-append what ": layers"))
        (wl-check-equal channels (sorted-ids (selected-channels img))
                        (string-append what ": channels"))))
    ; On a layer.
    (let* ((il (wl-image 200 100)) (img (car il)) (layer (cadr il)))
      (gimp-context-set-foreground black)
      (wl-path img '((20 50) (180 50)) #f)
      (check-run img layer "layer"))
    ; On a channel, the selected drawable.
    (let* ((il (wl-image 200 100)) (img (car il))
           (channel (car (gimp-channel-new img "mask" 200 100 100 '(255 255 255)))))
      (gimp-image-insert-channel img channel 0 0)
      (gimp-drawable-fill channel FILL-WHITE)
      (gimp-context-set-foreground black)
      (wl-path img '((20 50) (180 50)) #f)
      (gimp-image-set-selected-channels img (vector channel))
      (check-run img channel "channel"))))

(wl-test "nothing selected before, nothing after, and no trace left"
  (lambda ()
    (let* ((il (wl-image 200 100)) (img (car il)) (layer (cadr il))
           (channels-before (car (gimp-image-get-channels img)))
           (path (wl-path img '((20 50) (180 50)) #f)))
      (gimp-context-set-foreground black)
      (gimp-context-set-antialias FALSE)
      (gimp-context-set-feather TRUE)
      (stroke img (vector layer))
      (wl-check-equal '(1) (gimp-selection-is-empty img) "no selection")
      (wl-check-equal (ids channels-before) (ids (car (gimp-image-get-channels img)))
                      "no channel added")
      (wl-check-equal (list path) (ids (car (gimp-image-get-paths img))) "no path added")
      (wl-check-equal (list path) (ids (selected-paths img)) "the path still selected")
      (wl-check-equal '((0) (1)) (list (gimp-context-get-antialias) (gimp-context-get-feather))
                      "the tool options as they were")
      ; The feathering of the tool options does not reach the stroke: 3.5
      ; to 4.5 pixels off its edges and its ends, untouched.
      (wl-check-equal 0 (wl-painted layer '((100 40) (100 60) (15 50) (185 50)))
                      "pixels painted off the stroke's edges"))))
