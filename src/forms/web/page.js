// The page side of the web window system: everything the DOM does, in one place. The
// program (WebWindowSystem.cpp) takes the page's input as records from a queue and draws
// through the fill below; nothing here decides what a press or a key means.
mergeInto(LibraryManager.library, {
  $VeskoraPage: {
    canvas: null,
    context: null,
    queue: [],
    wake: null,   // resumes the program waiting in veskora_page_wait
    box: null,
    lock: null,   // the screen wake lock while a pattern shows
    listeners: [],
    Push: function(record) {
      VeskoraPage.queue.push(record);
      if (VeskoraPage.wake) {
        var wake = VeskoraPage.wake;
        VeskoraPage.wake = null;
        wake();
      }
    },
    Listen: function(target, type, handler) {
      // Not passive: every handler here prevents the browser's own default.
      target.addEventListener(type, handler, {passive: false});
      VeskoraPage.listeners.push([target, type, handler]);
    },
    // A browser grants full screen only inside a trusted press, Firefox only to a left one:
    // every press asks while the page is not in it.
    AskFullScreen: function() {
      var root = document.documentElement;
      if (!document.fullscreenElement && root.requestFullscreen) {
        root.requestFullscreen().catch(function() {});
      }
    },
    KeepAwake: function() {
      if (navigator.wakeLock && document.visibilityState === 'visible' && !VeskoraPage.lock) {
        navigator.wakeLock.request('screen').then(function(lock) {
          VeskoraPage.lock = lock;
          document.documentElement.dataset.veskoraAwake = 'yes';
          lock.addEventListener('release', function() {
            VeskoraPage.lock = null;
            delete document.documentElement.dataset.veskoraAwake;
          });
        }).catch(function(error) {
          document.documentElement.dataset.veskoraAwake = 'refused: ' + error.name;
        });
      }
    },
    // One canvas pixel is one device pixel: the box in device pixels as the browser reports
    // it (innerWidth * devicePixelRatio is off by one at some ratios), else the nearest.
    Resize: function(width, height) {
      var canvas = VeskoraPage.canvas;
      if (canvas.width === width && canvas.height === height) {
        return;
      }
      canvas.width = width;
      canvas.height = height;
      VeskoraPage.Push([3, width, height, 0]);
    },
    Observe: function() {
      var canvas = VeskoraPage.canvas;
      var observer = new ResizeObserver(function(entries) {
        var entry = entries[entries.length - 1];
        var box = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
        if (box) {
          VeskoraPage.Resize(box.inlineSize, box.blockSize);
        } else {
          var ratio = window.devicePixelRatio || 1;
          VeskoraPage.Resize(Math.round(entry.contentRect.width * ratio),
                             Math.round(entry.contentRect.height * ratio));
        }
      });
      try {
        observer.observe(canvas, {box: 'device-pixel-content-box'});
      } catch (e) {
        observer.observe(canvas);
      }
      VeskoraPage.observer = observer;
    },
    Modifiers: function(event) {
      return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0);
    },
    Install: function() {
      var page = VeskoraPage;
      var canvas = page.canvas;
      page.Listen(canvas, 'mousedown', function(event) {
        event.preventDefault();
        page.AskFullScreen();
        var ratio = window.devicePixelRatio || 1;
        page.Push([1, event.button, Math.floor(event.offsetX * ratio),
                   Math.floor(event.offsetY * ratio)]);
      });
      // Chromium takes the side buttons back and forward on their release unless prevented.
      page.Listen(window, 'mouseup', function(event) { event.preventDefault(); });
      page.Listen(window, 'auxclick', function(event) { event.preventDefault(); });
      page.Listen(window, 'contextmenu', function(event) { event.preventDefault(); });
      // A tap is one press, however the browser would also report it as mouse events
      // (prevented here); a touch grants full screen only on its end.
      page.Listen(canvas, 'touchstart', function(event) {
        event.preventDefault();
        var ratio = window.devicePixelRatio || 1;
        for (var i = 0; i < event.changedTouches.length; ++i) {
          page.Push([4, Math.floor(event.changedTouches[i].clientX * ratio), canvas.width, 0]);
        }
      });
      page.Listen(canvas, 'touchend', function(event) {
        event.preventDefault();
        page.AskFullScreen();
      });
      page.Listen(window, 'keydown', function(event) {
        event.preventDefault();
        page.Push([2, event.keyCode, page.Modifiers(event), 0]);
      });
      page.Listen(document, 'visibilitychange', page.KeepAwake);
    },
    // The end: out of full screen, the wake lock released, the tab closed where the browser
    // lets a page close it, else a plain end page that no press changes.
    End: function(status) {
      var page = VeskoraPage;
      page.listeners.forEach(function(l) { l[0].removeEventListener(l[1], l[2]); });
      page.listeners = [];
      if (page.observer) {
        page.observer.disconnect();
      }
      if (page.lock) {
        page.lock.release().catch(function() {});
      }
      if (document.fullscreenElement && document.exitFullscreen) {
        document.exitFullscreen().catch(function() {});
      }
      document.documentElement.dataset.veskora = 'ended';
      document.documentElement.dataset.veskoraEnd = String(status);
      console.info('Veskora ended with status ' + status);
      document.title = 'Veskora';
      document.body.innerHTML = '<p id="veskora-end">Veskora has ended. Close this tab.</p>';
      document.documentElement.className = 'ended';
      // Swallows what the end page would otherwise hand to the browser, and the unwinding
      // of the program's stack that follows the exit (not an error).
      window.addEventListener('contextmenu', function(event) { event.preventDefault(); });
      window.addEventListener('error', function(event) {
        if (event.error instanceof ExitStatus) {
          event.preventDefault();
        }
      });
      window.close();
    },
  },
  // The program's end (main returned, the runtime exits) is the page's end, with its status.
  $VeskoraPage__postset: "Module['onExit'] = function(status) { VeskoraPage.End(status); };",

  veskora_page_open__deps: ['$VeskoraPage'],
  veskora_page_open: function() {
    var page = VeskoraPage;
    page.canvas = document.getElementById('veskora');
    page.context = page.canvas.getContext('2d', {alpha: false});
    var ratio = window.devicePixelRatio || 1;
    var rect = page.canvas.getBoundingClientRect();
    page.canvas.width = Math.max(1, Math.round(rect.width * ratio));
    page.canvas.height = Math.max(1, Math.round(rect.height * ratio));
    page.Install();
    page.Observe();
    page.KeepAwake();
    document.documentElement.dataset.veskora = 'running';
  },

  veskora_page_width__deps: ['$VeskoraPage'],
  veskora_page_width: function() { return VeskoraPage.canvas ? VeskoraPage.canvas.width : 0; },
  veskora_page_height__deps: ['$VeskoraPage'],
  veskora_page_height: function() { return VeskoraPage.canvas ? VeskoraPage.canvas.height : 0; },

  // One record of input into record[0..3]; 0 when none waits.
  veskora_page_take__deps: ['$VeskoraPage'],
  veskora_page_take: function(record) {
    var next = VeskoraPage.queue.shift();
    if (!next) {
      return 0;
    }
    for (var i = 0; i < 4; ++i) {
      HEAP32[(record >> 2) + i] = next[i];
    }
    return 1;
  },

  // The program's wait for input: it sleeps, costing nothing, until the next record.
  veskora_page_wait__deps: ['$VeskoraPage'],
  veskora_page_wait: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      if (VeskoraPage.queue.length > 0) {
        wakeUp();
      } else {
        VeskoraPage.wake = wakeUp;
      }
    });
  },

  // count rectangles as x, y, width, height, in one sRGB colour (0x00BBGGRR).
  veskora_page_fill__deps: ['$VeskoraPage'],
  veskora_page_fill: function(rgb, rects, count) {
    var context = VeskoraPage.context;
    if (!context) {
      return;
    }
    context.fillStyle = 'rgb(' + (rgb & 255) + ',' + ((rgb >> 8) & 255) + ',' +
                        ((rgb >> 16) & 255) + ')';
    var base = rects >> 2;
    for (var i = 0; i < count; ++i) {
      var at = base + 4 * i;
      context.fillRect(HEAP32[at], HEAP32[at + 1], HEAP32[at + 2], HEAP32[at + 3]);
    }
  },

  // The error box: a plain dialog over the pattern, which takes no press while it is up.
  veskora_page_box__deps: ['$VeskoraPage'],
  veskora_page_box: function(caption, text) {
    var page = VeskoraPage;
    var shade = document.createElement('div');
    shade.id = 'veskora-box';
    shade.setAttribute('role', 'alertdialog');
    shade.innerHTML = '<div><p class="caption"></p><p class="text"></p><button>OK</button></div>';
    shade.querySelector('.caption').textContent = UTF8ToString(caption);
    shade.querySelector('.text').textContent = UTF8ToString(text);
    var ok = shade.querySelector('button');
    ok.addEventListener('click', function(event) {
      event.preventDefault();
      page.Push([5, 0, 0, 0]);
    });
    document.body.appendChild(shade);
    ok.focus();
    page.box = shade;
  },
  veskora_page_unbox__deps: ['$VeskoraPage'],
  veskora_page_unbox: function() {
    if (VeskoraPage.box) {
      VeskoraPage.box.remove();
      VeskoraPage.box = null;
    }
  },
});
