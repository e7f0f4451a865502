; Random strokes are solid: every pixel well inside the polygons that the
; core hands over (its whole square and a margin) is exactly the fill
; colour, whatever the path and the settings over the dialog's ranges, with
; antialiasing on and off. wedgeline-solidity (tests/tools) makes the paths
; and settings from a seed, strokes each with the plug-in and checks it; a
; failure's line in the message names its seed, index, settings and path,
; enough to replay it. The seeds are fixed, so every run checks the same
; strokes; solidity.txt in the output directory lists what was run.
;
; The strokes that failed here go into the union's unit tests, as a table
; of cases (SolidOutlines in tests/unit/polygon_union_test.cc). To look
; further, run more seeds: each takes some 6 s for its 100 strokes (2 000
; strokes of seeds 101 to 120 were solid).
(define solidity-seeds '(11 23 37 41))
(define strokes-per-seed 100)

; Strokes of KIND (0 any, 1 closed tapered curves, 2 crossing tapered
; strokes) from each of SEEDS, COUNT a seed, checked on a 320 x 320 image;
; the figures go to NAME in the output directory.
(define (check-solidity kind seeds count name)
  (let* ((il (wl-image 320 320)) (img (car il)) (layer (cadr il))
         (port (open-output-file (string-append wl-out-dir "/" name))))
    (for-each
      (lambda (seed)
        (let* ((r (plug-in-wedgeline-solidity RUN-NONINTERACTIVE img layer seed count kind))
               (checked (car r)) (failures (cadr r)) (report (caddr r)))
          (display (string-append "seed " (number->string seed) ": "
                                  (number->string checked) " strokes, "
                                  (number->string failures) " failed") port)
          (newline port)
          (display report port)
          (wl-check (= failures 0)
                    (string-append "seed " (number->string seed) ": " (number->string failures)
                                   " of " (number->string checked) " strokes not solid: "
                                   report))))
      seeds)
    (close-output-port port)
    (gimp-image-delete img)))

(wl-test "random strokes are solid inside"
  (lambda () (check-solidity 0 solidity-seeds strokes-per-seed "solidity.txt")))

; Closed curves tapered from one width to a quite different one, where the
; end width meets the start width at the closing point, and pairs of
; tapered strokes that cross: solid inside the core's polygons and inside
; the band that the taper law gives them, the closing point included.
(wl-test "closed tapered curves are solid inside, at their closing point too"
  (lambda () (check-solidity 1 '(5 17) 60 "solidity-closed.txt")))

(wl-test "tapered strokes that cross are solid inside"
  (lambda () (check-solidity 2 '(7 19) 60 "solidity-crossing.txt")))
