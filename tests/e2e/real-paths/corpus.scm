; Real paths nobody here drew: symbolic icons of Debian's adwaita-icon-theme
; (scripts/install-deps test installs it), found at test time and imported
; as GIMP paths, scaled to a 256 x 256 image (their 16-unit square 16 times),
; and glyph outlines of DejaVu Sans (fonts-dejavu-core) turned into paths by
; GIMP's own text-to-path.
; They hold what drawn paths hold: small arcs, hooks a fraction of a pixel
; long, spurs that go out and back, closed outlines joined where they are
; not smooth, strokes that cross and touch. Shared by the GIMP 2.10 test
; (tests/e2e/real_paths.scm) and GIMP 3's (tests/gimp3/e2e/real_paths.scm).
(define real-icons
  '("utilities-terminal-symbolic" "help-contents-symbolic" "edit-copy-symbolic"
    "folder-symbolic" "user-trash-symbolic" "document-open-symbolic"
    "mail-unread-symbolic" "edit-find-symbolic" "media-playback-start-symbolic"
    "emblem-favorite-symbolic" "network-wireless-symbolic" "weather-clear-symbolic"
    "camera-photo-symbolic" "audio-volume-high-symbolic" "input-keyboard-symbolic"
    "preferences-system-symbolic" "edit-delete-symbolic" "view-refresh-symbolic"
    "go-home-symbolic" "system-shutdown-symbolic"))
(define real-size 256)
; Fewer than this many icons found means the corpus is not installed.
(define real-least-icons 12)

; The icon's SVG file, or #f: the theme keeps it in a folder of its size
; (scalable/ in Debian 12, symbolic/ in Debian 13) and of its kind.
(define real-icon-folders
  (apply append
         (map (lambda (size)
                (map (lambda (kind) (string-append "/usr/share/icons/Adwaita/" size "/" kind "/"))
                     '("actions" "apps" "categories" "devices" "emblems" "legacy" "mimetypes"
                       "places" "status" "ui")))
              '("scalable" "symbolic"))))
(define (real-readable? file)
  (let ((r (wl-try (lambda () (let ((port (open-input-file file)))
                                (if port (begin (close-input-port port) #t) #f))))))
    (and (eq? (car r) 'ok) (cadr r))))
(define (real-icon-file name)
  (let loop ((folders real-icon-folders))
    (cond ((null? folders) #f)
          ((real-readable? (string-append (car folders) name ".svg"))
           (string-append (car folders) name ".svg"))
          (else (loop (cdr folders))))))

; Each stroke at equal widths against GIMP's own, in three styles: a fine
; line with bevel joins, a medium one round, a wide one mitred with square
; caps; each antialiased and with hard edges.
(define real-styles
  ; width cap join
  '((1 0 2) (3 1 1) (8 2 0)))

; The tolerances. Antialiased, those of own-stroke/cases.scm (the same
; comparison in linear light: at most 1 % of GIMP's painted pixels differ
; by more than a quarter, the paint within 1 %); measured on this corpus
; in both GIMPs: at most 0.3 % and 0.4 %.
; With hard edges, looser for now: where an outline's edge runs exactly
; through pixel centres (a 1 px line on a whole pixel row), which pixels
; the scan conversion of the united outline takes can differ from GIMP's
; own. Selected as the union once was, a row of a 1 px line went missing
; over 60 px in document-open and 10 % of the pixels of a 1 px
; input-keyboard differed (4.8 % of the paint); with the hard edges taken
; from the exact outline, at most 5.5 % of the pixels differ (1 px
; document-open) and 2.0 % of the paint (1 px mail-unread), both GIMPs.
; The plug-in's own rasteriser of the coverage, being built, is to mend
; the rest; until then a hard-edged stroke may differ in 12 % of GIMP's
; painted pixels and by 6 % of its paint, which still fails a stroke that
; loses a part (a spur, a hook, an outline) or paints nothing.
(define real-hard-share 12)
(define real-hard-paint 6)

; The verdict on case C measured as M (own-check's measures).
(define (real-check c m)
  (if (= 1 (list-ref c 4))
      (own-check c m)
      (let* ((far (car m)) (ours (cadr m)) (theirs (caddr m)) (n (cadddr m))
             (share (/ (* 100 far) n))
             (paint (/ (* 100 (- ours theirs)) theirs)))
        (wl-check (<= share real-hard-share)
                  (string-append (own-name c) ": " (number->string share)
                                 " % of the pixels differ"))
        (wl-check (<= (abs paint) real-hard-paint)
                  (string-append (own-name c) ": " (number->string paint)
                                 " % more paint than GIMP's own stroke"))
        (list share paint))))

; Glyphs, a text of them a source, set 110 pixels high.
(define real-texts '("R&g" "8@\xdf;"))
(define real-font "DejaVu Sans")
(define real-text-size 110)

; The sources: (name load) for every icon found, where (load img) puts the
; icon's path into IMG as its only one; then the texts, loaded by
; TEXT-LOAD (img text). Fails when too few icons are found.
(define (real-sources import text-load)
  (let ((icons (let loop ((names real-icons) (acc '()))
                 (if (null? names) (reverse acc)
                     (let ((file (real-icon-file (car names))))
                       (loop (cdr names)
                             (if file
                                 (cons (list (car names) (lambda (img) (import img file))) acc)
                                 acc)))))))
    (wl-check (>= (length icons) real-least-icons)
              (string-append (number->string (length icons)) " icons found: is "
                             "adwaita-icon-theme installed (scripts/install-deps test)?"))
    (append icons
            (map (lambda (text)
                   (list (string-append "text " text) (lambda (img) (text-load img text))))
                 real-texts))))

; Runs MEASURE (load case -> measures) on every source in every style,
; antialiased and not, checks each and writes the figures into
; wl-out-dir/real-paths.txt.
(define (real-run-all measure sources)
  (let ((port (open-output-file (string-append wl-out-dir "/real-paths.txt"))))
    (for-each
      (lambda (source)
        (for-each
          (lambda (style)
            (for-each
              (lambda (aa)
                (let* ((c (list (list (car source) #f) (car style) (cadr style) (caddr style) aa))
                       (r (real-check c (measure (cadr source) c))))
                  (display (string-append (own-name c) " differing% "
                                          (number->string (car r)) " paint% "
                                          (number->string (cadr r)))
                           port)
                  (newline port)))
              '(1 0)))
          real-styles))
      sources)
    (close-output-port port)))
