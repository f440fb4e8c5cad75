# Sourced by the end-to-end benchmarks after they set $bin: checks the
# binaries, makes a scratch folder ($work, with $work/out) that is removed
# on exit, points the per-user data there, and defines `value KEY`, which
# prints the figure after KEY in e2e_measure's output.
for exe in anonimiseer e2e_measure; do
  [ -x "$bin/$exe" ] || { echo "missing $bin/$exe: build the targets anonimiseer and e2e_measure" >&2; exit 2; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export LOCALAPPDATA="$work/localappdata"
mkdir -p "$work/out"

value() { awk -v k="$1" '$1 == k { print $2 }'; }
