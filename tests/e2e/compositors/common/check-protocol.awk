# Reads a client's WAYLAND_DEBUG=client log and checks how its toplevel answered the
# compositor: nothing shown before the first configure was acked; every frame after an ack
# the size that configure asked for (or, where it left the size to the client, the output's
# width x height); the last configure of width x height, acked, and answered by a frame of
# that size; no protocol error. A log without a configure, an ack or a frame fails.
#   awk -v width=W -v height=H -f check-protocol.awk veskora.err
function dims(size) { sub(/ /, " x ", size); return size }
function fault(text) {
  if (!faults) first_fault = text (ending ? "" : " (line " NR ")")
  faults++
}

{
  line = $0
  sub(/^\[[^]]*\] +/, "", line)
  request = sub(/^-> /, "", line)
  if (!match(line, /^[a-z0-9_]+@[0-9]+\.[a-z0-9_]+\(/)) next
  call = substr(line, 1, RLENGTH - 1)
  args = substr(line, RLENGTH + 1)
  sub(/\)$/, "", args)
  split(call, part, ".")
  object = part[1]; name = part[2]
  n = split(args, arg, /, */)
}

object ~ /^wl_display@/ && name == "error" { fault("protocol error: " args) }

request && name == "get_xdg_surface" {
  sub(/^new id /, "", arg[1])
  surface_of[arg[1]] = arg[2]
  if (main == "") main = arg[2]
}
request && name == "get_toplevel" { sub(/^new id /, "", arg[1]); xdg_of[arg[1]] = object }
request && name == "get_viewport" { sub(/^new id /, "", arg[1]); viewport_of[arg[1]] = arg[2] }
request && name == "create_buffer" { sub(/^new id /, "", arg[1]); bw[arg[1]] = arg[3]; bh[arg[1]] = arg[4] }
request && name ~ /^create_u32_rgba_buffer$/ { sub(/^new id /, "", arg[1]); bw[arg[1]] = 1; bh[arg[1]] = 1 }

!request && object ~ /^xdg_toplevel@/ && name == "configure" {
  pending_size[xdg_of[object]] = arg[1] " " arg[2]
  last_configured = arg[1] " " arg[2]
  configures++
}
!request && object ~ /^xdg_surface@/ && name == "configure" {
  asked[object, arg[1]] = pending_size[object]
  last_serial[object] = arg[1]
}
request && object ~ /^xdg_surface@/ && name == "ack_configure" {
  acked[surface_of[object]] = asked[object, arg[1]]
  if (arg[1] == last_serial[object]) last_acked = arg[1]
  acks++
}

request && name == "attach" { attached[object] = arg[1]; has_attach[object] = 1 }
request && name == "set_buffer_scale" { scale_pending[object] = arg[1] }
request && name == "set_destination" { destination[viewport_of[object]] = arg[1] " " arg[2] }

request && object == main && name == "commit" {
  if (has_attach[object]) { buffer = attached[object]; has_attach[object] = 0 }
  if (object in scale_pending) scale = scale_pending[object]
  if (buffer == "" || buffer == "nil") next
  if (!(buffer in bw)) { fault("a buffer of unknown size: " buffer); next }
  if (!(object in acked)) { fault("a frame committed before the first configure was acked"); next }
  dest = destination[object]
  if (dest != "" && dest != "-1 -1") shown = dest
  else shown = bw[buffer] / (scale ? scale : 1) " " bh[buffer] / (scale ? scale : 1)
  want = acked[object]
  if (want == "0 0") want = width " " height
  if (shown != want) fault("a frame of " dims(shown) " after acking a configure for " dims(acked[object]))
  if (!frames++) {
    first = "first frame: a " bw[buffer] " x " bh[buffer] " buffer shown at " dims(shown) \
            ", after acking a configure for " dims(acked[object])
  }
  final = shown
  answer = (dest != "" && dest != "-1 -1" ? "viewport destination " dims(dest) " over " : "") \
           "a " bw[buffer] " x " bh[buffer] " buffer"
}

END {
  ending = 1
  expected = width " " height
  if (!configures || !acks) fault("no configure seen or none acked")
  else if (!frames) fault("no frame committed")
  else {
    if (last_configured != expected) fault("the last configure asked for " dims(last_configured) ", not " dims(expected))
    if (last_acked == "") fault("the last configure was not acked")
    if (final != expected) fault("the last frame is " dims(final) ", not " dims(expected))
  }
  if (faults) {
    print "protocol: " first_fault (faults > 1 ? "; " faults - 1 " more" : "")
    exit 1
  }
  print "configured: " dims(expected) " (configure events: " configures ", the last acked)"
  print first
  print "answered with: " answer "; no protocol error"
}
