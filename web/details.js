// The details panel under the window (page.html): the program fills it after each click of
// «расчёт» and answers its code field (details_web.cpp); the words around the numbers are
// the page's.
mergeInto(LibraryManager.library, {
  $DETAILS: {
    part: function (name) {
      return document.getElementById('details-' + name);
    },
    // The failures of code_extras.h by number, for a result and for a code's voltage.
    noResult: ['', 'не выбран максимальный сигнал', 'переполнение', 'недопустимая операция'],
    noVoltage: ['', 'Нет шага: при последнем расчёте не выбран максимальный сигнал.',
                'Переполнение: напряжение вне диапазона чисел.', 'Недопустимая операция.',
                'Не число: введите код цифрами, например 77.',
                'Расчёта ещё не было: сначала нажмите «расчёт».'],
    convert: function () {
      const pointer = allocateUTF8(DETAILS.part('code').value);
      _adc_details_code(pointer);
      _free(pointer);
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
    DETAILS.part('form').addEventListener('submit', (e) => {
      e.preventDefault();
      DETAILS.convert();
    });
  },

  adc_details_end: function () {
    const panel = document.getElementById('details');
    if (panel) panel.remove();
  },

  adc_details_result__deps: ['$DETAILS'],
  adc_details_result: function (failure, voltage, umax, bits, code, lsb, integer, hex, bin,
                                quantised, error) {
    const part = DETAILS.part;
    const typed = UTF8ToString(voltage);
    part('inputs').textContent = 'Последний расчёт: U = «'
        + (typed.length > 40 ? typed.slice(0, 40) + '…' : typed) + '» В, '
        + (umax ? 'Umax = ' + UTF8ToString(umax) + ' В' : 'Umax не выбран') + ', '
        + (bits ? 'N = ' + UTF8ToString(bits) : 'N не выбрана') + '.';
    part('numbers').hidden = failure !== 0;
    part('none').hidden = failure === 0;
    let said = 'Нет результата: ' + DETAILS.noResult[failure] + '.';
    if (failure === 0) {
      const negative = 'нет: код отрицательный';
      const shown = {'code-shown': code, lsb: lsb, integer: integer, hex: hex, bin: bin,
                     quantised: quantised, error: error};
      for (const name in shown) part(name).textContent = UTF8ToString(shown[name]) || negative;
      said = 'Целый код ' + part('integer').textContent
          + (UTF8ToString(hex) ? ', ' + part('hex').textContent : '')
          + ', квантованное напряжение ' + part('quantised').textContent
          + ' В, ошибка квантования ' + part('error').textContent + ' В.';
    } else {
      part('none').textContent = said;
    }
    // Said only where it is seen: a closed panel keeps quiet.
    part('said').textContent = document.getElementById('details').open ? said : '';
    if (part('code').value) DETAILS.convert();  // the converter may have changed
  },

  // answer: 0 the voltage, else a failure of code_extras.h or the field's own (DETAILS).
  adc_details_voltage__deps: ['$DETAILS'],
  adc_details_voltage: function (answer, voltage) {
    DETAILS.part('voltage').textContent = answer ? DETAILS.noVoltage[answer]
                                                 : UTF8ToString(voltage) + ' В';
    DETAILS.part('code').setAttribute('aria-invalid', answer === 4 ? 'true' : 'false');
  },
});
