# The libraries of the GUI tests of one GIMP, for a script that runs in
# either: source it with the GIMP's number, 2 for 2.10, 3 for GIMP 3.
either_gimp_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [[ ${1:-} == 3 ]]; then
  source "$either_gimp_here/../gimp3/gui/gui3-lib.sh"
  source "$either_gimp_here/../gimp3/gui/wedgeline-gui3.sh"
else
  source "$either_gimp_here/gui-lib.sh"
  source "$either_gimp_here/wedgeline-gui.sh"
fi
