// The details panel's converter part, which travels with its arithmetic in adc-exact.js
// (exact_web.cpp): its fields, numbers, code field, styles and words. The page's own part
// (details.js) loads the module when the panel first opens and hands it each click; so the
// page parses none of this before the window is ready.
mergeInto(LibraryManager.library, {
  $PANEL: {
    part: function (name) {
      return document.getElementById('details-' + name);
    },
    style: `.details fieldset { display: grid;
  grid-template-columns: max-content 1fr max-content 1fr; align-items: center; gap: 4px 8px; margin: 8px 0; padding: 4px 8px 8px;
  border: 1px solid CanvasText; }
.details legend { padding: 0 4px; }
.details fieldset > .start { grid-column: 1; }
.details fieldset > .wide { grid-column: 2 / -1; }
.details fieldset > .whole { grid-column: 1 / -1; }
.details input[type=text], .details select { min-width: 0; font: inherit; }
.details form { display: flex; flex-wrap: wrap; align-items: center; gap: 4px 8px;
  margin: 10px 0 4px; }
.details form > label { flex-basis: 100%; }
.details form > input { width: 150px; }
.details output { overflow-wrap: anywhere; }
.details [aria-invalid=true] { outline: 2px dashed CanvasText; outline-offset: 1px; }`,
    body: `<fieldset id="details-converter">
<legend>Преобразователь (пустые Umax и N — как в окне при последнем расчёте)</legend>
<label for="details-span">Диапазон</label>
<select id="details-span">
<option value="0">0 … Umax</option><option value="1">±Umax</option>
<option value="2">Umin … Umax</option>
</select>
<label for="details-umin" hidden>Umin, В</label>
<input id="details-umin" type="text" inputmode="decimal" autocomplete="off" spellcheck="false"
  hidden>
<label for="details-umax">Umax, В</label>
<input id="details-umax" type="text" inputmode="decimal" autocomplete="off" spellcheck="false">
<label for="details-bits">Разрядность N</label>
<input id="details-bits" type="text" inputmode="numeric" autocomplete="off" spellcheck="false">
<label for="details-rounding">Округление</label>
<select id="details-rounding">
<option value="0">вниз</option><option value="1">к ближайшему</option>
</select>
<label for="details-coding" class="start">Кодирование</label>
<select id="details-coding" class="wide">
<option value="-1">по диапазону</option><option value="0">двоичное</option>
<option value="1">смещённое двоичное</option><option value="2">дополнительный код</option>
<option value="3">знак и модуль</option>
</select>
<label class="whole"><input id="details-top" type="checkbox">
Верхний код на полной шкале (шаг = диапазон / (2^N − 1))</label>
</fieldset>
<p id="details-problem" hidden></p>
<dl id="details-numbers" hidden>
<dt>Код, точно</dt><dd id="details-exact"></dd>
<dt>Шаг (МЗР), В</dt><dd id="details-lsb"></dd>
<dt>Целый код, десятичный</dt><dd id="details-integer"></dd>
<dt>Целый код, шестнадцатеричный</dt><dd id="details-hex"></dd>
<dt>Целый код, двоичный</dt><dd id="details-bin"></dd>
<dt>Квантованное напряжение, В</dt><dd id="details-quantised"></dd>
<dt>Ошибка квантования, В</dt><dd id="details-error"></dd>
<dt>Вне кодов (в регистре крайний код)</dt><dd id="details-clipped"></dd>
</dl>
<form id="details-form">
<label for="details-code">Напряжение кода (десятичный, 0x… или 0b…) для этого
преобразователя</label>
<input id="details-code" type="text" autocomplete="off" spellcheck="false"
  aria-describedby="details-voltage">
<button type="submit">перевести</button>
<output id="details-voltage" for="details-code"></output>
</form>`,
    // PanelProblem of panel_converter.h by number: the words, and the fields at fault.
    problems: [
      null,
      ['Umax не задан: выберите максимальный сигнал в окне и нажмите «расчёт» или введите Umax.',
       ['umax']],
      ['Umax — не число: введите напряжение цифрами, например 3.3.', ['umax']],
      ['Umax слишком длинный: не больше 400 цифр до запятой и 1100 после.', ['umax']],
      ['Umin не задан: введите нижнюю границу диапазона.', ['umin']],
      ['Umin — не число: введите напряжение цифрами, например -2.5.', ['umin']],
      ['Umin слишком длинный: не больше 400 цифр до запятой и 1100 после.', ['umin']],
      ['N не задана: выберите разрядность в окне и нажмите «расчёт» или введите N.', ['bits']],
      ['N — не число: введите целое число от 1 до 64.', ['bits']],
      ['N должна быть целым числом от 1 до 64.', ['bits']],
      ['Umax должен быть больше Umin.', ['span', 'umin', 'umax']],
      ['Дополнительный код и «знак и модуль» требуют диапазона ±Umax (Umin = −Umax).',
       ['span', 'umin', 'coding']],
      ['При N = 1 знаковый код не может ставить верхний код на полную шкалу: шага нет.',
       ['bits', 'coding', 'top']],
    ],
    // Why the numbers are not shown: ExactFailure's TooLarge, or no click yet.
    noNumbers: {1: 'Напряжение слишком длинное для точного расчёта: не больше 400 цифр до'
                   + ' запятой и 1100 после.',
                5: 'Расчёта ещё не было: нажмите «расчёт».'},
    // A code's voltage not given: ExactFailure by number, then the module's own.
    noVoltage: ['', 'Слишком длинное число: не больше 400 цифр до запятой и 1100 после.',
                'Не регистр: после 0x нужны шестнадцатеричные цифры, после 0b — двоичные.',
                'Лишние разряды: регистр шире N бит.', '',
                'Не число: введите код цифрами, например 77, или регистр, например 0x4D.',
                'Преобразователь задан с ошибкой: исправьте его выше.'],
    fields: ['span', 'umin', 'umax', 'bits', 'coding', 'top'],
    // The page's last click: the voltage field and the window's picks (null: none picked).
    click: null,
    // What the panel says of its converter: its problem or its numbers.
    heard: '',

    // The converter's part after the page's own, with its styles and handlers; then the
    // numbers for the page's last click, if there was one.
    open: function (click) {
      const part = PANEL.part;
      const style = document.createElement('style');
      style.textContent = PANEL.style;
      document.head.append(style);
      part('none').insertAdjacentHTML('afterend', PANEL.body);
      part('form').addEventListener('submit', (e) => {
        e.preventDefault();
        PANEL.describe();
        PANEL.convert();
      });
      // A list picked by script fires only its change; a user's pick fires both.
      for (const event of ['input', 'change']) {
        part('converter').addEventListener(event, PANEL.update);
      }
      if (click) {
        PANEL.showClick(click);
      } else {
        PANEL.say('none', PANEL.noNumbers[5]);
      }
    },
    // A click of the window: the numbers again, and what to say of them.
    showClick: function (click) {
      PANEL.click = click;
      PANEL.part('umax').placeholder = click.umax || '';
      PANEL.part('bits').placeholder = click.bits || '';
      PANEL.update();
      return PANEL.heard;
    },
    // Shows one of the answers, 'numbers', 'none' or 'problem', and hides the others. The
    // problem's words describe the fields (aria-describedby), hidden or not: they go.
    show: function (name) {
      for (const answer of ['numbers', 'none', 'problem']) {
        PANEL.part(answer).hidden = answer !== name;
      }
      if (name !== 'problem') PANEL.part('problem').textContent = '';
    },
    // `words` in place of the numbers: `name` 'none' or 'problem'.
    say: function (name, words) {
      PANEL.show(name);
      PANEL.part(name).textContent = words;
      PANEL.heard = words;
    },
    // The converter's fields to exact_web.cpp, which answers with a problem or the numbers.
    describe: function () {
      const part = PANEL.part;
      const typed = part('span').value === '2';
      part('umin').hidden = part('umin').labels[0].hidden = !typed;
      const click = PANEL.click || {};
      Module['ccall'](
          'adc_exact_describe', null,
          ['string', 'string', 'string', 'number', 'number', 'number', 'number', 'string',
           'string', 'string'],
          [part('umax').value, part('umin').value, part('bits').value, +part('span').value,
           +part('coding').value, +part('rounding').value, part('top').checked ? 1 : 0,
           click.umax, click.bits, click.voltage]);
    },
    convert: function () {
      Module['ccall']('adc_exact_code', null, ['string'], [PANEL.part('code').value]);
    },
    update: function () {
      PANEL.describe();
      if (PANEL.part('code').value) PANEL.convert();
    },
    // The fields at fault invalid, and described by the problem's words.
    mark: function (invalid) {
      for (const name of PANEL.fields) {
        const field = PANEL.part(name);
        const wrong = invalid.includes(name);
        field.setAttribute('aria-invalid', wrong ? 'true' : 'false');
        if (wrong) {
          field.setAttribute('aria-describedby', 'details-problem');
        } else {
          field.removeAttribute('aria-describedby');
        }
      }
    },
  },
  // The page reaches the panel through the module.
  $PANEL__postset: 'Module["panel"] = {open: PANEL.open, showClick: PANEL.showClick};',

  adc_exact_problem__deps: ['$PANEL'],
  adc_exact_problem: function (problem) {
    const [words, invalid] = PANEL.problems[problem];
    PANEL.say('problem', words);
    PANEL.mark(invalid);
  },

  // failure: 0 the numbers, else an ExactFailure or no click yet (exact_web.cpp).
  adc_exact_numbers__deps: ['$PANEL'],
  adc_exact_numbers: function (failure, code, lsb, integer, hex, bin, quantised, error, clipped) {
    PANEL.mark([]);
    if (failure !== 0) {
      PANEL.say('none', PANEL.noNumbers[failure]);
      return;
    }
    PANEL.show('numbers');
    const shown = {exact: code, lsb: lsb, integer: integer, hex: hex, bin: bin,
                   quantised: quantised, error: error};
    for (const name in shown) PANEL.part(name).textContent = UTF8ToString(shown[name]);
    PANEL.part('clipped').textContent = clipped ? 'да' : 'нет';
    PANEL.heard = 'Целый код ' + UTF8ToString(integer) + ', ' + UTF8ToString(hex)
        + (clipped ? ', вне кодов' : '') + ', квантованное напряжение '
        + UTF8ToString(quantised) + ' В, ошибка квантования ' + UTF8ToString(error) + ' В.';
  },

  // answer: 0 the voltage, else an ExactFailure or the module's own (exact_web.cpp).
  adc_exact_voltage__deps: ['$PANEL'],
  adc_exact_voltage: function (answer, voltage) {
    PANEL.part('voltage').textContent = answer ? PANEL.noVoltage[answer]
                                               : UTF8ToString(voltage) + ' В';
    PANEL.part('code').setAttribute('aria-invalid', answer && answer !== 6 ? 'true' : 'false');
  },
});
