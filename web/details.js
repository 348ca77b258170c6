// The details panel under the window (page.html). The program hands it each click of «расчёт»
// (details_web.cpp). When the panel first opens it makes its body, the window's part, and
// loads adc-exact.js beside the page, which adds the converter's part and its exact numbers
// (exact.js, exact_web.cpp): the page parses and downloads none of that before the window is
// ready. The words around the window's code are the page's.
mergeInto(LibraryManager.library, {
  $DETAILS: {
    part: function (name) {
      return document.getElementById('details-' + name);
    },
    // The window's part; 'none' says what the panel has in place of the numbers.
    body: `<p id="details-inputs">Расчёта ещё не было: нажмите «расчёт».</p>
<dl id="details-window" hidden>
<dt>Код АЦП, как в окне</dt><dd id="details-code-shown"></dd>
</dl>
<p id="details-none"></p>`,
    // The window's failures by number (window_code.h).
    noResult: ['', 'не выбран максимальный сигнал', 'переполнение', 'недопустимая операция'],
    // The last click: the window's failure and code, its voltage field and its picks (null:
    // none picked); null before the first.
    click: null,
    panel: null,  // the converter's part, once adc-exact.js has answered

    build: function () {
      const part = DETAILS.part;
      document.querySelector('#details > summary').insertAdjacentHTML('afterend', DETAILS.body);
      if (DETAILS.click) DETAILS.showClick();
      const panel = document.getElementById('details');
      panel.dataset.exact = 'loading';
      part('none').textContent = 'Точный расчёт загружается…';
      const failed = () => {
        panel.dataset.exact = 'failed';
        part('none').textContent = 'Точный расчёт недоступен: не загрузился файл adc-exact.js,'
                                   + ' который должен лежать рядом со страницей.';
      };
      // A script element, which loads from file:// as well.
      const script = document.createElement('script');
      script.src = 'adc-exact.js';
      script.onerror = failed;
      script.onload = () => adcExact().then((module) => {
        DETAILS.panel = module['panel'];
        DETAILS.panel.open(DETAILS.click);
        panel.dataset.exact = 'ready';
      }, failed);
      document.head.append(script);
    },
    // The last click's inputs and the window's code.
    showClick: function () {
      const part = DETAILS.part;
      const click = DETAILS.click;
      const typed = click.voltage;
      part('inputs').textContent = 'Последний расчёт: U = «'
          + (typed.length > 40 ? typed.slice(0, 40) + '…' : typed) + '» В, '
          + (click.umax ? 'Umax = ' + click.umax + ' В' : 'Umax не выбран') + ', '
          + (click.bits ? 'N = ' + click.bits : 'N не выбрана') + '.';
      part('window').hidden = false;
      part('code-shown').textContent = click.failure === 0
          ? click.code : 'нет: ' + DETAILS.noResult[click.failure];
    },
  },

  // Under the window, and after it in the document, so that Tab reaches it from the window.
  adc_details_start__deps: ['$DETAILS'],
  adc_details_start: function () {
    const panel = document.getElementById('details');
    const frame = document.querySelector('.frame');
    const place = frame.style;  // as the program placed it: reading the layout would cost the start
    Object.assign(panel.style, {left: place.left, width: place.width,
                                top: parseInt(place.top) + parseInt(place.height) + 12 + 'px'});
    document.body.append(panel);
    panel.hidden = false;
    panel.addEventListener('toggle', () => {
      if (panel.open && !DETAILS.part('inputs')) DETAILS.build();
    });
  },

  adc_details_end: function () {
    const panel = document.getElementById('details');
    if (panel) panel.remove();
  },

  adc_details_result__deps: ['$DETAILS'],
  adc_details_result: function (failure, voltage, umax, bits, code) {
    DETAILS.click = {failure: failure, voltage: UTF8ToString(voltage),
                     umax: umax ? UTF8ToString(umax) : null,
                     bits: bits ? UTF8ToString(bits) : null, code: UTF8ToString(code)};
    if (!DETAILS.part('inputs')) return;  // made when the panel first opens
    DETAILS.showClick();
    const heard = DETAILS.panel ? DETAILS.panel.showClick(DETAILS.click)
                                : DETAILS.part('none').textContent;
    const said = (failure === 0 ? '' : 'Нет результата в окне: ' + DETAILS.noResult[failure]
                                       + '. ') + heard;
    // Said only where it is seen: a closed panel keeps quiet.
    DETAILS.part('said').textContent = document.getElementById('details').open ? said : '';
  },
});
