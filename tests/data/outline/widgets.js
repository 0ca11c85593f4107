import { a, b } from './mod.js';
import def from "lib";
function add(a, b) { return a + b; }
const re = /[{]+\/}/g;
const mul = (a, b) => { return a * b; };
class Widget extends Base {
  constructor(el) { super(el); }
  static create() { return new Widget(); }
  get value() { return `x ${ {a:1}.a } }`; }
}
$(document).ready(function () {
  obj.on('click', (e) => { console.log(e); });
});
var obj = { key: function (x) { }, other(y) { } };
if (x) { y(); }
