; Helpers for the end-to-end tests. gimp-run loads this before every test,
; with wl-result (the test's result file), wl-out-dir and wl-data-dir set.

(define wl-failures '())

(define (wl-fail msg)
  (set! wl-failures (cons msg wl-failures)))

(define (wl-check ok msg)
  (if (not ok) (wl-fail msg))
  ok)

(define (wl->string x)
  (cond ((string? x) x)
        ((number? x) (number->string x))
        ((symbol? x) (symbol->string x))
        ((null? x) "()")
        ((pair? x) (string-append "(" (wl-join (map wl->string x) " ") ")"))
        ((vector? x) (wl->string (vector->list x)))
        ((eq? x #t) "#t")
        ((eq? x #f) "#f")
        (else "?")))

(define (wl-join strings sep)
  (if (null? strings) ""
      (let loop ((acc (car strings)) (rest (cdr strings)))
        (if (null? rest) acc
            (loop (string-append acc sep (car rest)) (cdr rest))))))

(define (wl-check-equal expected actual what)
  (wl-check (equal? expected actual)
            (string-append what ": expected " (wl->string expected)
                           ", got " (wl->string actual))))

; Runs THUNK and returns (ok VALUE), or (error MESSAGE) when it raised an
; error, such as a procedure that returned an error status.
(define (wl-try thunk)
  (call/cc
    (lambda (k)
      (let ((old *error-hook*))
        (set! *error-hook*
              (lambda args
                (set! *error-hook* old)
                (k (list 'error (wl-join (map wl->string args) " ")))))
        (let ((v (thunk)))
          (set! *error-hook* old)
          (list 'ok v))))))

(define (wl-contains? text part)
  (let ((n (string-length text)) (m (string-length part)))
    (let loop ((i 0))
      (cond ((> (+ i m) n) #f)
            ((string=? (substring text i (+ i m)) part) #t)
            (else (loop (+ i 1)))))))

; Runs the test body and writes its verdict.
(define (wl-test name thunk)
  (set! wl-failures '())
  (thunk)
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
         (layer (car (gimp-layer-new img w h RGB-IMAGE "base" 100 LAYER-MODE-NORMAL))))
    (gimp-image-insert-layer img layer 0 0)
    (gimp-context-set-background '(255 255 255))
    (gimp-drawable-fill layer FILL-BACKGROUND)
    (list img layer)))

; Adds a path of one stroke through ANCHORS ((x y) ...), handles on the
; anchors, makes it the active path and returns it.
(define (wl-path img anchors closed)
  (let ((vectors (car (gimp-vectors-new img "wl-path"))))
    (gimp-image-insert-vectors img vectors 0 0)
    (wl-add-stroke vectors anchors closed)
    (gimp-image-set-active-vectors img vectors)
    vectors))

(define (wl-add-stroke vectors anchors closed)
  (let* ((coords (apply append (map (lambda (a) (list (car a) (cadr a)
                                                      (car a) (cadr a)
                                                      (car a) (cadr a)))
                                    anchors)))
         (n (length coords)))
    (car (gimp-vectors-stroke-new-from-points vectors 0 n (list->vector coords)
                                              (if closed TRUE FALSE)))))

; The plug-in, non-interactively, with all nine settings.
(define (wl-stroke img drawable ws we ex tol fill cap join miter aa)
  (plug-in-wedgeline RUN-NONINTERACTIVE img drawable ws we ex tol fill cap join miter aa))

; The channel values of one pixel, as a list.
(define (wl-pixel drawable x y)
  (vector->list (cadr (gimp-drawable-get-pixel drawable x y))))

(define (wl-save-png img drawable name)
  (let ((path (string-append wl-out-dir "/" name)))
    (file-png-save RUN-NONINTERACTIVE img drawable path path 0 9 0 0 0 0 0)
    path))

; The 64-byte block stored under the plug-in's name, as a list of bytes, or
; #f when there is none.
(define (wl-stored-block)
  (let ((r (wl-try (lambda () (gimp-procedural-db-get-data "plug-in-wedgeline")))))
    (if (eq? (car r) 'ok)
        (vector->list (cadr (cadr r)))
        #f)))

; Stored blocks for planting with gimp-procedural-db-set-data: the
; little-endian bytes of the doubles and ints they are made of, and the
; 64-byte block of nine such fields, padding zero.
(define d10      '(0 0 0 0 0 0 36 64))
(define d30      '(0 0 0 0 0 0 62 64))
(define d4       '(0 0 0 0 0 0 16 64))
(define d2       '(0 0 0 0 0 0 0 64))
(define d1       '(0 0 0 0 0 0 240 63))
(define d05      '(0 0 0 0 0 0 224 63))
(define d0       '(0 0 0 0 0 0 0 0))
(define dm1      '(0 0 0 0 0 0 240 191))
(define dnan     '(0 0 0 0 0 0 248 127))
(define dinf     '(0 0 0 0 0 0 240 127))
(define dneginf  '(0 0 0 0 0 0 240 255))
(define d1e300   '(156 117 0 136 60 228 55 126))
(define d1em300  '(89 243 248 194 31 110 165 1))
(define i0       '(0 0 0 0))
(define i1       '(1 0 0 0))
(define im1      '(255 255 255 255))
(define i5       '(5 0 0 0))
(define imax     '(255 255 255 127))
(define (block ws we ex tol fill cap join miter aa)
  (list->vector (append ws we ex tol fill cap join i0 miter aa i0)))

; The text of the file NAME.
(define (wl-file-text name)
  (let ((port (open-input-file name)))
    (let loop ((chars '()))
      (let ((c (read-char port)))
        (if (eof-object? c)
            (begin (close-input-port port) (list->string (reverse chars)))
            (loop (cons c chars)))))))

; GIMP's messages so far: the stderr file that the test runner keeps in
; wl-out-dir, which the tests read as they go.
(define (gimp-messages)
  (wl-file-text (string-append wl-out-dir "/gimp-stderr.txt")))

; How many messages TEXT holds: each starts with a line such as
; "GIMP-Error: ..." or "(wedgeline:12): GLib-WARNING **: ...".
(define (count-messages text)
  (let ((n (string-length text)))
    (let loop ((i 0) (count 0))
      (if (>= i n) count
          (loop (+ i 1)
                (if (let scan ((marks '("Error:" "Warning:" "Message:" "CRITICAL" "WARNING")))
                      (and (pair? marks)
                           (let ((m (string-length (car marks))))
                             (or (and (<= (+ i m) n) (string=? (substring text i (+ i m)) (car marks)))
                                 (scan (cdr marks))))))
                    (+ count 1) count))))))

; Runs THUNK as wl-try does and gives (RESULT NUMBER-OF-MESSAGES).
(define (with-messages thunk)
  (let* ((before (string-length (gimp-messages)))
         (r (wl-try thunk))
         (after (gimp-messages)))
    (list r (count-messages (substring after before (string-length after))))))

; Whether every pixel of DRAWABLE is white (a mask: fully selected).
(define (untouched? drawable)
  (let ((h (gimp-drawable-histogram drawable HISTOGRAM-VALUE 0.0 1.0)))
    (and (= 255 (car h)) (= 0 (cadr h)))))

; An image W x H with a white layer, a path across it, a selection in its
; left half, black foreground; clean, so that any change shows.
(define (path-image w h)
  (let* ((il (wl-image w h)) (img (car il)))
    (gimp-context-set-foreground '(0 0 0))
    (wl-path img (list (list 10 (/ h 2)) (list (- w 10) (/ h 2))) #f)
    (gimp-image-select-rectangle img CHANNEL-OP-REPLACE 0 0 (/ w 2) h)
    il))

; The message of a non-interactive run at this tolerance (and the defaults
; otherwise) that was refused or failed.
(define (wl-run-message img drawable tolerance)
  (let ((r (wl-try (lambda ()
                     (plug-in-wedgeline RUN-NONINTERACTIVE img drawable
                                        10 2 4 tolerance 0 0 0 10 1)))))
    (if (eq? 'error (car r)) (cadr r) "(the run went through)")))

(define (wl-check-says message part)
  (wl-check (wl-contains? message part)
            (string-append "expected \"" part "\" in: " message)))
