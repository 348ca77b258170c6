// The page's DOM for the web backend: elements made, placed, shown and read here, and the
// user's events handed to the program (adc_event in native_windows_web.cpp) as numbers, named
// in ADC.event, ADC.key and ADC.kind as the enums of web/backend_web.h name them (a test reads
// both and compares). Every rule of
// the controls stays in the program; this file only reaches the DOM. Strings come in and go
// out as UTF-8 in the program's memory.
mergeInto(LibraryManager.library, {
  $ADC: {
    nodes: [null],  // by handle
    swallowClick: false,
    event: {Key: 1, PagePress: 2, PageFocus: 3, Resize: 4, Click: 5, ListPress: 6, FieldBlur: 7,
            Input: 8, Paste: 9, BoxClosed: 10, Paint: 11, EndLoop: 12},
    key: {Other: 0, Tab: 1, Up: 2, Down: 3, Left: 4, Right: 5, Enter: 6, Escape: 7, F4: 8,
          Space: 9},
    kind: {Frame: 0, List: 1, Edit: 2, Button: 3, Label: 4, Lamp: 5},
    // The browser's names of the keys the program takes.
    keyOf: {Tab: 'Tab', ArrowUp: 'Up', ArrowDown: 'Down', ArrowLeft: 'Left', ArrowRight: 'Right',
            Enter: 'Enter', Escape: 'Escape', F4: 'F4', ' ': 'Space'},
    // Hands an event to the program; a true answer takes it from the browser.
    send: function (id, type, a, b, event) {
      if (_adc_event(id, type, a, b)) {
        event.preventDefault();
        event.stopPropagation();
        return true;
      }
      return false;
    },
    // A text for the program: one character for each UTF-16 unit, as the page counts the
    // caret, so a character beyond the Basic Multilingual Plane is two that code page 1251
    // cannot hold.
    units: function (text) {
      return text.replace(/[\uD800-\uDFFF]/g, '?');
    },
    make: function (tag, className) {
      const node = document.createElement(tag);
      node.className = className;
      return node;
    },
    handle: function (node) {
      ADC.nodes.push(node);
      return ADC.nodes.length - 1;
    },
    field: function (node) {
      return node.querySelector('input') || node;
    },
    listen: function () {
      if (ADC.listening) return;
      ADC.listening = true;
      document.addEventListener('keydown', (e) => {
        if (document.querySelector('dialog[open]')) return;  // the box has the keyboard
        const key = ADC.key[ADC.keyOf[e.key]] || ADC.key.Other;
        ADC.send(0, ADC.event.Key, key, (e.shiftKey ? 1 : 0) | (e.altKey ? 2 : 0), e);
      }, true);
      document.addEventListener('mousedown', (e) => {
        ADC.swallowClick = false;
        const inList = e.target.closest && e.target.closest('.list') !== null;
        if (ADC.send(0, ADC.event.PagePress, inList ? 1 : 0, 0, e)) ADC.swallowClick = true;
      }, true);
      document.addEventListener('click', (e) => {
        if (ADC.swallowClick) {
          ADC.swallowClick = false;
          e.preventDefault();
          e.stopPropagation();
        }
      }, true);
      addEventListener('focus', (e) => ADC.send(0, ADC.event.PageFocus, 1, 0, e));
      addEventListener('blur', (e) => ADC.send(0, ADC.event.PageFocus, 0, 0, e));
      addEventListener('resize', (e) => ADC.send(0, ADC.event.Resize, 0, 0, e));
    },
  },

  // kind: ADC.kind, the main window's frame or a control.
  adc_dom_make__deps: ['$ADC'],
  adc_dom_make: function (kind, id) {
    ADC.listen();
    let node;
    if (kind === ADC.kind.Frame) {
      node = ADC.make('div', 'frame');
      const title = ADC.make('div', 'title');
      const caption = ADC.make('span', 'caption');
      caption.id = 'caption';
      const close = ADC.make('button', 'close');
      close.type = 'button';
      close.tabIndex = -1;
      close.setAttribute('aria-label', 'Закрыть');
      close.textContent = '\u2715';
      close.addEventListener('click', (e) => ADC.send(id, ADC.event.Click, 0, 0, e));
      title.append(caption, close);
      const client = ADC.make('div', 'client');
      client.id = 'window';
      client.setAttribute('role', 'main');
      client.setAttribute('aria-labelledby', 'caption');
      node.append(title, client);
      document.body.append(node);
    } else if (kind === ADC.kind.List) {
      node = ADC.make('div', 'combo');
      const field = ADC.make('input', 'field');
      const list = ADC.make('div', 'list');
      list.id = 'list' + id;
      list.setAttribute('role', 'listbox');
      list.style.display = 'none';
      field.setAttribute('role', 'combobox');
      field.setAttribute('aria-autocomplete', 'list');
      field.setAttribute('aria-expanded', 'false');
      field.setAttribute('aria-controls', list.id);
      const arrow = ADC.make('div', 'arrow');
      arrow.setAttribute('aria-hidden', 'true');
      arrow.addEventListener('mousedown', (e) => ADC.send(id, ADC.event.ListPress, -1, 0, e));
      list.addEventListener('mousedown', (e) => {
        const index = e.target.dataset.index;
        ADC.send(id, ADC.event.ListPress, index === undefined ? -2 : Number(index), 0, e);
        e.preventDefault();  // the field keeps the focus
      });
      field.addEventListener('blur', (e) => ADC.send(id, ADC.event.FieldBlur, 0, 0, e));
      node.append(field, arrow);
      node.list = list;
    } else if (kind === ADC.kind.Edit) {
      node = ADC.make('input', 'field');
    } else if (kind === ADC.kind.Button) {
      node = ADC.make('button', 'button');
      node.type = 'button';
      node.addEventListener('click', (e) => ADC.send(id, ADC.event.Click, 0, 0, e));
    } else if (kind === ADC.kind.Label) {
      node = ADC.make('span', 'label');
      node.id = 'label' + id;
    } else {  // ADC.kind.Lamp
      node = ADC.make('canvas', 'lamp');
      node.setAttribute('role', 'checkbox');
      node.setAttribute('aria-readonly', 'true');
      node.setAttribute('aria-checked', 'false');
      node.addEventListener('click', (e) => ADC.send(id, ADC.event.Click, 0, 0, e));
    }
    const field = ADC.field(node);
    if (field.tagName === 'INPUT') {
      field.type = 'text';
      field.spellcheck = false;
      field.autocomplete = 'off';
      field.addEventListener('input', (e) => ADC.send(id, ADC.event.Input, 0, 0, e));
      field.addEventListener('paste', (e) => {
        const text = e.clipboardData ? e.clipboardData.getData('text/plain') : '';
        const pointer = allocateUTF8(ADC.units(text));
        ADC.send(id, ADC.event.Paste, pointer, 0, e);
        _free(pointer);
      });
    }
    (kind === ADC.kind.Frame ? node.lastChild : field).dataset.window = id;
    if (kind !== ADC.kind.Frame) node.style.display = 'none';
    return ADC.handle(node);
  },

  // Into the parent's client area, on top of its other children; a list's open list goes
  // over everything.
  adc_dom_append__deps: ['$ADC'],
  adc_dom_append: function (parent, child) {
    const client = ADC.nodes[parent].lastChild;
    const node = ADC.nodes[child];
    client.append(node);
    if (node.list) client.append(node.list);
  },

  adc_dom_remove__deps: ['$ADC'],
  adc_dom_remove: function (handle) {
    const node = ADC.nodes[handle];
    node.remove();
    if (node.list) node.list.remove();
    ADC.nodes[handle] = null;
  },

  // The main window's client area is its outer box less the frame.
  adc_dom_place__deps: ['$ADC'],
  adc_dom_place: function (handle, left, top, width, height, frameWidth, frameHeight) {
    const style = ADC.nodes[handle].style;
    style.left = left + 'px';
    style.top = top + 'px';
    style.width = width + 'px';
    style.height = height + 'px';
    if (ADC.nodes[handle].className === 'frame') {
      const client = ADC.nodes[handle].lastChild.style;
      client.width = Math.max(0, width - frameWidth) + 'px';
      client.height = Math.max(0, height - frameHeight) + 'px';
    }
  },

  adc_dom_show__deps: ['$ADC'],
  adc_dom_show: function (handle, visible) {
    ADC.nodes[handle].style.display = visible ? '' : 'none';
  },

  // A CSS property of the control and of its field and list, where it has them.
  adc_dom_style__deps: ['$ADC'],
  adc_dom_style: function (handle, property, value) {
    const node = ADC.nodes[handle];
    const name = UTF8ToString(property);
    const text = UTF8ToString(value);
    for (const part of new Set([node, ADC.field(node), node.list])) {  // an edit is its field
      if (part) part.style[name] = text;
    }
  },

  adc_dom_class__deps: ['$ADC'],
  adc_dom_class: function (handle, name, on) {
    ADC.nodes[handle].classList.toggle(UTF8ToString(name), !!on);
  },

  // An attribute of what has the keyboard (the field of a list, the client area of the main
  // window); a null value removes it.
  adc_dom_attribute__deps: ['$ADC'],
  adc_dom_attribute: function (handle, name, value) {
    const node = ADC.nodes[handle];
    const target = node.className === 'frame' ? node.lastChild : ADC.field(node);
    if (value) {
      target.setAttribute(UTF8ToString(name), UTF8ToString(value));
    } else {
      target.removeAttribute(UTF8ToString(name));
    }
  },

  adc_dom_element_id__deps: ['$ADC'],
  adc_dom_element_id: function (handle) {
    return allocateUTF8(ADC.field(ADC.nodes[handle]).id);
  },

  adc_dom_set_text__deps: ['$ADC'],
  adc_dom_set_text: function (handle, text) {
    const node = ADC.nodes[handle];
    const value = UTF8ToString(text);
    if (node.className === 'frame') {
      document.title = value;
      node.querySelector('.caption').textContent = value;
      return;
    }
    const field = ADC.field(node);
    if (field.tagName === 'INPUT') {
      field.value = value;
    } else {
      field.textContent = value;
    }
  },

  adc_dom_text__deps: ['$ADC'],
  adc_dom_text: function (handle) {
    const field = ADC.field(ADC.nodes[handle]);
    return allocateUTF8(ADC.units(field.tagName === 'INPUT' ? field.value : field.textContent));
  },

  adc_dom_enable__deps: ['$ADC'],
  adc_dom_enable: function (handle, enabled) {
    const field = ADC.field(ADC.nodes[handle]);
    field.disabled = !enabled;
    field.dataset.disabled = enabled ? '' : 'true';
  },

  adc_dom_max_length__deps: ['$ADC'],
  adc_dom_max_length: function (handle, limit) {
    ADC.field(ADC.nodes[handle]).maxLength = limit;
  },

  // The selection runs from the anchor to the caret.
  adc_dom_selection__deps: ['$ADC'],
  adc_dom_selection: function (handle, anchorAndCaret) {
    const field = ADC.field(ADC.nodes[handle]);
    const backward = field.selectionDirection === 'backward';
    HEAP32[anchorAndCaret >> 2] = backward ? field.selectionEnd : field.selectionStart;
    HEAP32[(anchorAndCaret >> 2) + 1] = backward ? field.selectionStart : field.selectionEnd;
  },

  adc_dom_select__deps: ['$ADC'],
  adc_dom_select: function (handle, anchor, caret) {
    ADC.field(ADC.nodes[handle]).setSelectionRange(Math.min(anchor, caret), Math.max(anchor, caret),
                                                   caret < anchor ? 'backward' : 'forward');
  },

  adc_dom_focus__deps: ['$ADC'],
  adc_dom_focus: function (handle) {
    if (handle) {
      ADC.field(ADC.nodes[handle]).focus();
    } else if (document.activeElement) {
      document.activeElement.blur();
    }
  },

  adc_dom_focused: function () {
    const active = document.activeElement;
    return active && active.dataset && active.dataset.window ? Number(active.dataset.window) : 0;
  },

  // The focus is on the page outside the window's frame.
  adc_dom_focus_on_page: function () {
    const active = document.activeElement;
    return active && active !== document.body && !active.closest('.frame') ? 1 : 0;
  },

  // Focuses the first element after the frame that Tab reaches; 0 where there is none.
  adc_dom_focus_after__deps: ['$ADC'],
  adc_dom_focus_after: function (handle) {
    const frame = ADC.nodes[handle];
    for (const node of document.querySelectorAll('a[href], button, input, select, textarea,'
                                                 + ' summary, [tabindex]')) {
      if (!frame.contains(node) && node.tabIndex >= 0 && !node.disabled && node.checkVisibility()
          && (frame.compareDocumentPosition(node) & Node.DOCUMENT_POSITION_FOLLOWING)) {
        node.focus();
        return document.activeElement === node ? 1 : 0;
      }
    }
    return 0;
  },

  // A list's items, one a line, and how its open list stands.
  adc_dom_items__deps: ['$ADC'],
  adc_dom_items: function (handle, items) {
    const list = ADC.nodes[handle].list;
    list.textContent = '';
    const texts = UTF8ToString(items).split('\n');
    texts.pop();
    texts.forEach((text, index) => {
      const item = ADC.make('div', 'item');
      item.setAttribute('role', 'option');
      item.id = list.id + '-' + index;
      item.dataset.index = index;
      item.textContent = text;
      list.append(item);
    });
  },

  adc_dom_list_state__deps: ['$ADC'],
  adc_dom_list_state: function (handle, open, selected, left, top, width, maxHeight) {
    const node = ADC.nodes[handle];
    const list = node.list;
    Array.prototype.forEach.call(list.children, (item, index) => {
      item.classList.toggle('selected', index === selected);
      item.setAttribute('aria-selected', index === selected ? 'true' : 'false');
    });
    Object.assign(list.style, {left: left + 'px', top: top + 'px', width: width + 'px',
                               maxHeight: maxHeight + 'px', display: open ? '' : 'none'});
    const field = ADC.field(node);
    field.setAttribute('aria-expanded', open ? 'true' : 'false');
    if (open && selected >= 0) {
      field.setAttribute('aria-activedescendant', list.children[selected].id);
    } else {
      field.removeAttribute('aria-activedescendant');
    }
  },

  // Width and height of a text in a CSS font, whole pixels. A canvas off the page costs the
  // start-up less than one made in it.
  adc_dom_measure: function (font, text, size) {
    ADC.measurer = ADC.measurer || (typeof OffscreenCanvas === 'function'
        ? new OffscreenCanvas(1, 1) : document.createElement('canvas')).getContext('2d');
    const context = ADC.measurer;
    context.font = UTF8ToString(font);
    const metrics = context.measureText(UTF8ToString(text));
    HEAP32[size >> 2] = Math.round(metrics.width);
    HEAP32[(size >> 2) + 1] = Math.round(metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent);
  },

  adc_dom_pixel_ratio: function () {
    return devicePixelRatio;
  },

  // A CSS colour as the page shows it now, 0xRRGGBB.
  adc_dom_resolve_colour: function (css) {
    const probe = document.createElement('div');
    probe.style.color = UTF8ToString(css);
    document.body.append(probe);
    const rgb = getComputedStyle(probe).color.match(/\d+/g).map(Number);
    probe.remove();
    return (rgb[0] << 16) | (rgb[1] << 8) | rgb[2];
  },

  // Pixels, RGBA row by row, onto a lamp's canvas at its own size.
  adc_dom_paint__deps: ['$ADC'],
  adc_dom_paint: function (handle, pixels, width, height) {
    const canvas = ADC.nodes[handle];
    canvas.width = width;
    canvas.height = height;
    canvas.dataset.ratio = devicePixelRatio;
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    canvas.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(bytes), width, height), 0, 0);
  },

  adc_dom_painted_at__deps: ['$ADC'],
  adc_dom_painted_at: function (handle) {
    return Number(ADC.nodes[handle].dataset.ratio || 0);
  },

  // A message the user closes with OK; style: 0 plain, 1 warning, 2 error.
  adc_dom_message__deps: ['$ADC'],
  adc_dom_message: function (owner, text, caption, style) {
    const box = ADC.make('dialog', 'box');
    const id = 'box' + ADC.nodes.length;
    ADC.nodes.push(null);
    box.setAttribute('role', style ? 'alertdialog' : 'dialog');
    box.setAttribute('aria-labelledby', id + '-caption');
    box.setAttribute('aria-describedby', id + '-text');
    const title = ADC.make('div', 'title');
    title.id = id + '-caption';
    title.textContent = UTF8ToString(caption);
    const body = ADC.make('div', 'body');
    const icon = ADC.make('span', 'icon');
    icon.textContent = ['', '\u26A0', '\u26D4'][style];
    icon.setAttribute('aria-hidden', 'true');
    const words = ADC.make('p', 'text');
    words.id = id + '-text';
    words.textContent = UTF8ToString(text);
    body.append(icon, words);
    const ok = ADC.make('button', 'button ok');
    ok.type = 'button';
    ok.textContent = 'OK';
    ok.addEventListener('click', () => box.close());
    box.addEventListener('close', (e) => {
      box.remove();
      ADC.send(owner, ADC.event.BoxClosed, 0, 0, e);
    });
    box.append(title, body, ok);
    document.body.append(box);
    box.showModal();
  },

  adc_dom_message_open: function () {
    return document.querySelector('dialog[open]') !== null;
  },

  // Said by a screen reader without moving the focus.
  adc_dom_say: function (text) {
    let region = document.getElementById('said');
    if (!region) {
      region = document.createElement('div');
      region.id = 'said';
      region.className = 'said';
      region.setAttribute('role', 'status');
      region.setAttribute('aria-live', 'polite');
      document.body.append(region);
    }
    region.textContent = UTF8ToString(text);
  },

  // Runs the event `type` for window `id` once the page is idle, as a posted message.
  adc_dom_post: function (id, type) {
    setTimeout(() => _adc_event(id, type, 0, 0), 0);
  },

  adc_dom_mark: function (name) {
    const mark = UTF8ToString(name);
    document.documentElement.dataset[mark] = 'true';
    if (mark === 'ready') document.documentElement.dataset.readyAt = String(performance.now());
  },

  // The program's one argument: the query string, decoded where it can be.
  adc_dom_argument: function () {
    const query = location.search.slice(1);
    let argument = query;
    try {
      argument = decodeURIComponent(query);
    } catch (malformed) {
    }
    return allocateUTF8(argument);
  },
});
