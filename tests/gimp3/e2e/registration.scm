; The procedure as GIMP 3 knows it: its place in the menus, what it works on,
; and its nine named arguments with their defaults, ranges and choices.

(define (wl-take lst n)
  (if (or (= n 0) (null? lst)) '() (cons (car lst) (wl-take (cdr lst) (- n 1)))))

(define (wl-drop lst n)
  (if (or (= n 0) (null? lst)) lst (wl-drop (cdr lst) (- n 1))))

(wl-test "registered under Edit as Wedgeline... for images of every type"
  (lambda ()
    (wl-check-equal
      '("menu-label Wedgeline..." "menu-path <Image>/Edit/[Stroke]" "image-types *")
      (wl-take (wl-probe-registration) 3)
      "registration")))

(wl-test "nine named arguments with defaults, ranges and choices"
  (lambda ()
    (wl-check-equal
      '("run-mode GParamEnum"
        "image GimpParamImage"
        "drawables GimpParamCoreObjectArray"
        "width-start double 10 0 200"
        "width-end double 2 0 200"
        "exponent double 4 0.1 20"
        "tolerance double 0.5 0.05 5"
        "fill choice color color=0,pattern=1"
        "cap choice butt butt=0,round=1,square=2"
        "join choice miter miter=0,round=1,bevel=2"
        "miter-limit double 10 0 100"
        "antialiased boolean 1")
      (wl-take (wl-drop (wl-probe-registration) 3) 12)
      "arguments")))

(wl-test "the taper shape follows them, a choice that defaults to the taper of old"
  (lambda ()
    (wl-check-equal
      '("taper-shape choice toward-end toward-end=0,both-ends=1")
      (wl-drop (wl-probe-registration) 15)
      "the tenth argument")))
