#!/usr/bin/env bash
# Usage: boot-guest.sh IMAGE DIR DISPLAY [WIDTHxHEIGHT]
# Becomes the console guest's virtual machine: Debian's kernel (IMAGE/vmlinuz) with either the
# initramfs IMAGE/initramfs.cpio (fetch-kernel.sh, make-initramfs.sh) or the Debian system on
# IMAGE/rootfs.ext4, only read, with the programs' archive IMAGE/programs.tar as its second
# disk (prepare-debian-guest.sh). One display of DISPLAY (bochs, virtio or none; -vga none so
# that it is the only one), a virtio keyboard and mouse and no PS/2 ones. QEMU connects to
# the unix sockets DIR/qmp.sock (its machine protocol) and DIR/ctl.sock (the guest's command
# line, see init), which the caller listens on; the kernel's log goes to DIR/kernel.log.
set -euo pipefail
image=$1
dir=$2
display=$3
size=${4:-1024x768}
width=${size%x*}
height=${size#*x}

# KVM only where the processor offers it to us: a /dev/kvm inside a machine that has no
# nested virtualisation can be opened but never runs the guest. VESKORA_CONSOLE_ACCEL decides.
accel=${VESKORA_CONSOLE_ACCEL:-tcg}
if [ -z "${VESKORA_CONSOLE_ACCEL:-}" ] && [ -r /dev/kvm ] && [ -w /dev/kvm ] &&
  grep -qw -m 1 -e vmx -e svm /proc/cpuinfo; then
  accel=kvm
fi
case "$display" in
  bochs) device=(-device "bochs-display,xres=$width,yres=$height,vgamem=64M") ;;
  virtio) device=(-device "virtio-gpu-pci,xres=$width,yres=$height") ;;
  none) device=() ;;
  *) echo "boot-guest.sh: unknown display $display" >&2; exit 2 ;;
esac
# no_timer_check: under emulation on a loaded machine the kernel's check of the IO-APIC timer
# can run out of time and panic the boot ("IO-APIC + timer doesn't work").
append="console=ttyS0 loglevel=4 panic=-1 no_timer_check vt.global_cursor_default=0"
append+=" veskora.display=$display"
if [ -f "$image/rootfs.ext4" ]; then
  # QEMU's snapshot mode: the system's writes go to a temporary file, the image stays as made.
  boot=(-initrd "$image/initrd.img"
    -drive "file=$image/rootfs.ext4,format=raw,if=virtio,snapshot=on"
    -drive "file=$image/programs.tar,format=raw,if=virtio,readonly=on")
  append+=" root=/dev/vda rw quiet systemd.show_status=0"
else
  boot=(-initrd "$image/initramfs.cpio")
fi

exec qemu-system-x86_64 \
  -nodefaults -no-user-config -no-reboot \
  -machine "q35,accel=$accel,i8042=off,usb=off,vmport=off,smbus=off,sata=off" \
  -cpu max -smp 1 -m 1024 \
  -display none -vga none \
  "${device[@]}" \
  -device virtio-keyboard-pci -device virtio-mouse-pci \
  -chardev "socket,id=qmp,path=$dir/qmp.sock,server=off" -mon chardev=qmp,mode=control \
  -chardev "file,id=log,path=$dir/kernel.log" -serial chardev:log \
  -chardev "socket,id=ctl,path=$dir/ctl.sock,server=off" -serial chardev:ctl \
  -kernel "$image/vmlinuz" "${boot[@]}" -append "$append"
