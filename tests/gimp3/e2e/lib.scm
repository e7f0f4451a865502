; Helpers for the end-to-end tests in GIMP 3. gimp3-run loads this before
; every test, with wl-result (the test's result file), wl-out-dir,
; wl-data-dir and wl-profile-dir (the temporary GIMP3_DIRECTORY) set, after
; the 2.10 tests' lib.scm, whose checks (wl-check, wl-check-equal, wl-try,
; wl-contains?, wl->string) serve here as they are. What differs in GIMP 3
; is defined again here.

; Checks that THUNK raised an error whose message holds PART.
(define (wl-check-error thunk part what)
  (let ((r (wl-try thunk)))
    (wl-check (and (eq? (car r) 'error) (wl-contains? (cadr r) part))
              (string-append what ": expected an error with \"" part "\", got "
                             (wl->string r)))))

; Runs the test body and writes its verdict. An error the body raises fails
; the test and does not stop GIMP's batch.
(define (wl-test name thunk)
  (set! wl-failures '())
  (let ((r (wl-try thunk)))
    (if (eq? (car r) 'error)
        (wl-fail (string-append "raised an error: " (cadr r)))))
  (let ((p (open-output-file wl-result)))
    (if (null? wl-failures)
        (display (string-append "PASS " name) p)
        (display (string-append "FAIL " name ": "
                                (wl-join (reverse wl-failures) "; ")) p))
    (newline p)
    (close-output-port p)))

; A new RGB image of W x H with one opaque white layer, and that layer.
(define (wl-image w h)
  (let* ((img (car (gimp-image-new w h RGB)))
         (layer (car (gimp-layer-new img "base" w h RGB-IMAGE 100 LAYER-MODE-NORMAL))))
    (gimp-image-insert-layer img layer 0 0)
    (gimp-drawable-fill layer FILL-WHITE)
    (list img layer)))

; Adds a path of one stroke through ANCHORS ((x y) ...), handles on the
; anchors, at the top of the Paths dialog, selects it alone and returns it.
(define (wl-path img anchors closed)
  (let ((path (car (gimp-path-new img "wl-path"))))
    (gimp-image-insert-path img path 0 0)
    (wl-add-stroke path anchors closed)
    (gimp-image-set-selected-paths img (vector path))
    path))

(define (wl-add-stroke path anchors closed)
  (let ((coords (apply append (map (lambda (a) (list (car a) (cadr a)
                                                     (car a) (cadr a)
                                                     (car a) (cadr a)))
                                   anchors))))
    (car (gimp-path-stroke-new-from-points path 0 (list->vector coords)
                                           (if closed TRUE FALSE)))))

; The plug-in, non-interactively, on DRAWABLES (a vector) with all nine
; settings; fill, cap and join are the choices' names ("color", "round").
(define (wl-stroke-on img drawables ws we ex tol fill cap join miter aa)
  (plug-in-wedgeline #:run-mode RUN-NONINTERACTIVE #:image img #:drawables drawables
                     #:width-start ws #:width-end we #:exponent ex #:tolerance tol
                     #:fill fill #:cap cap #:join join #:miter-limit miter
                     #:antialiased aa))

(define (wl-stroke img drawable ws we ex tol fill cap join miter aa)
  (wl-stroke-on img (vector drawable) ws we ex tol fill cap join miter aa))

; The channel values of one pixel, as a list.
(define (wl-pixel drawable x y)
  (car (gimp-drawable-get-pixel drawable x y)))

(define (wl-save-png img name)
  (let ((path (string-append wl-out-dir "/" name)))
    (file-png-export #:run-mode RUN-NONINTERACTIVE #:image img #:file path)
    path))

; How many of the pixels at POINTS ((x y) ...) are not white.
(define (wl-painted drawable points)
  (length (filter (lambda (p) (not (equal? (wl-pixel drawable (car p) (cadr p))
                                           '(255 255 255))))
                  points)))

; GIMP's messages so far, without the warning that a GIMP 3 plug-in prints
; now and then as it ends, when GIMP has closed its pipe first: GIMP shows
; nothing of it.
(define (gimp-messages)
  (let ((text (wl-file-text (string-append wl-out-dir "/gimp-stderr.txt")))
        (noise "gimp_flush(): error: Broken pipe"))
    (let loop ((i 0) (start 0) (acc '()))
      (cond ((= i (string-length text))
             (apply string-append (reverse (cons (substring text start i) acc))))
            ((char=? (string-ref text i) #\newline)
             (let ((line (substring text start (+ i 1))))
               (loop (+ i 1) (+ i 1) (if (wl-contains? line noise) acc (cons line acc)))))
            (else (loop (+ i 1) start acc))))))

; The lines of a text, without their newlines.
(define (wl-lines text)
  (let loop ((i 0) (start 0) (acc '()))
    (cond ((= i (string-length text))
           (reverse (if (> i start) (cons (substring text start i) acc) acc)))
          ((char=? (string-ref text i) #\newline)
           (loop (+ i 1) (+ i 1) (cons (substring text start i) acc)))
          (else (loop (+ i 1) start acc)))))

; The probe plug-in's account of the registration, a line a string.
(define (wl-probe-registration)
  (wl-lines (car (plug-in-wedgeline-probe #:what "registration"))))
