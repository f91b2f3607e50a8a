<resources>
	<resource name="controls_scene" type="resource_scene">
		<object name="controls">
			<button name="push" model="controls.button" local="160 0 0 0 60 0 0 0 1 120 660 0"/>
			<button name="off" model="controls.button" enabled="0" local="160 0 0 0 60 0 0 0 1 120 580 0"/>
			<button_check name="tick" model="controls.check" local="60 0 0 0 60 0 0 0 1 300 660 0"/>
			<object name="radios">
				<button_radio name="radio0" model="controls.check" check="1" local="50 0 0 0 50 0 0 0 1 420 660 0"/>
				<button_radio name="radio1" model="controls.check" local="50 0 0 0 50 0 0 0 1 490 660 0"/>
				<button_radio name="radio2" model="controls.check" local="50 0 0 0 50 0 0 0 1 560 660 0"/>
			</object>
			<button_anim name="glow" model="controls.plain" motion="controls.states" local="140 0 0 0 60 0 0 0 1 740 660 0"/>
			<slider name="volume" model="controls.track" min="0" max="100" local="1 0 0 0 1 0 0 0 1 720 500 0" color="0.4 0.4 0.4 1">
				<geometry name="thumb" object="button" model="controls.thumb" local="1 0 0 0 1 0 0 0 1 -90 0 0" color="1 0.8 0.2 1"/>
			</slider>
			<button_text name="label" model="controls.item" text="Press me" normal_font="0" selected_font="1" local="1 0 0 0 1 0 0 0 1 560 560 0"/>
			<editbox name="entry" model="controls.item" font_id="1" text="Name" local="1 0 0 0 1 0 0 0 1 560 420 0"/>
			<frame name="note" alignment="lb" local="1 0 0 0 1 0 0 0 1 560 240 0">
				<geometry name="cc" model="controls.plain" color="0.1 0.2 0.4 1"/>
				<text name="text" font_id="1"/>
			</frame>
			<econtrol name="extras">
				<rotation name="dial" model="controls.pointer" motion="controls.rotate" local="1 0 0 0 1 0 0 0 1 900 380 0" color="0.2 0.8 1 1"/>
			</econtrol>
			<clip_rect name="window" model="controls.view">
				<zoomer name="zoomer">
					<geometry name="picture" model="controls.picture"/>
				</zoomer>
			</clip_rect>
		</object>
	</resource>
</resources>
