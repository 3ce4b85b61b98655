// Fills the welcome page's text slots (the elements of class "l_" followed by a text item's
// key) in the page's language, and a few small helpers of the page.

// The position of `item` in `list`, or -1 (also for script engines without Array.indexOf).
function qmIndexOf(list, item) {
  for (var i = 0; i < list.length; i++)
    if (list[i] === item) return i;
  return -1;
}

// The value of the parameter `name` in the page address's query, or an empty text.
function getParam(name) {
  var query = window.location.search.substring(1).split('&');
  for (var i = 0; i < query.length; i++) {
    var pair = query[i].split('=');
    if (decodeURIComponent(pair[0]) === name)
      return pair.length > 1 ? decodeURIComponent(pair[1]) : '';
  }
  return '';
}

// Replaces the contents of an element with `html`.
function qmSetContents(element, html) {
  if (element) element.innerHTML = html;
}

// A Unix time (seconds) as year-month-day.
function qmFormatDate(seconds) {
  var date = new Date(seconds * 1000);
  var month = date.getMonth() + 1;
  var day = date.getDate();
  return date.getFullYear() + '-' + (month < 10 ? '0' : '') + month + '-' + (day < 10 ? '0' : '') + day;
}

// Gives the element of the id `id` the class `name`.
function qmSetClass(id, name) {
  var element = document.getElementById(id);
  if (element) element.className = name;
}

// The text of an item in a language; the English text where that one is empty.
function qmItemText(item, language) {
  var text = item[language];
  return text ? text : item['en'];
}

function qmArrange() {
  var language = getParam('ln');
  if (!language || qmIndexOf(qmSupportedLanguages, language) < 0) language = 'en';
  for (var key in qmTextItems) {
    var slots = document.getElementsByClassName('l_' + key);
    for (var i = 0; i < slots.length; i++) qmSetContents(slots[i], qmItemText(qmTextItems[key], language));
  }
}

window.onload = qmArrange;
